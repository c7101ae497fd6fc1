#pragma once

#include "driver/brooktrout/line.h"

namespace driver::brooktrout {

/// Brings one line up at installation: the reset of its board, its firmware, its configuration and its report.
/// A line that fails says so on the console.
[[nodiscard]] bool InitLine(Line& line);

}  // namespace driver::brooktrout
