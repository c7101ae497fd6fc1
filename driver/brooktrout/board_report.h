#pragma once

#include "driver/brooktrout/board_family.h"
#include "driver/brooktrout/protocol.h"
#include "driver/core/text_writer.h"

/// What installation shows of a board's own account of itself.
namespace driver::brooktrout {

void PrintIdentity(TextWriter& out, const BoardIdentityBlock& identity);
void PrintBoardInfo(TextWriter& out, const BoardInfoBlock& info, const BoardFamily& family);

}  // namespace driver::brooktrout
