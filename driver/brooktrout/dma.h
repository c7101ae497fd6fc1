#pragma once

#include "driver/brooktrout/line.h"

namespace driver::brooktrout {

enum class DmaDirection { FromBoard, ToBoard };

/// False: the channel is another line's, and this one waits for it.
[[nodiscard]] bool AcquireDma(Line& line);
/// The line gives its channel up, or its place among those that wait for it.
void ReleaseDma(Line& line);
/// Readies the channel to move the block's data. The board reports the end of the transfer.
void ProgramDma(Line& line, DmaDirection direction, const RingBlock& block);

}  // namespace driver::brooktrout
