#pragma once

#include <optional>

#include "driver/brooktrout/line.h"

namespace driver::brooktrout {

/// Reads, stores and acknowledges the line's next event, if one is pending.
std::optional<Event> ReadBoardEvents(Line& line);

/// Writes a command once the channel is not busy. Events that come meanwhile are read, but reach no state.
/// False when it stays busy for ten seconds, or has no end of events.
bool IssueBoardCommand(Line& line, Command command, uint8_t parameter);

}  // namespace driver::brooktrout
