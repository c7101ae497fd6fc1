#pragma once

#include "driver/satisfaxtion/line.h"

namespace driver::satisfaxtion {

/// Resets the line's board, loads its software, tests its interrupt and restarts the line, and prints what the board
/// reports. If any of that fails, it prints why and leaves the line inactive.
[[nodiscard]] bool InitBoard(Line& line);

}  // namespace driver::satisfaxtion
