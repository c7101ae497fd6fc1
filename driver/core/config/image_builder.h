#pragma once

#include "driver/core/config/ini_values.h"

namespace driver {

/// Writes a line's `LineConfigBlock` in the layout of the current device type. False when that type has none.
[[nodiscard]] bool WriteLineConfigBlock(ConfigImage& image, size_t line, const IniValues& values);

/// Fills in all but the line blocks.
void WriteSystemFields(ConfigImage& image, const IniValues& values);

}  // namespace driver
