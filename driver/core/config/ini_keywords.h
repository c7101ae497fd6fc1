#pragma once

#include <string_view>

#include "driver/core/config/ini_values.h"

namespace driver {

/// These store a key's value in its slot. False when the section has no such key, or the key refuses the value.
[[nodiscard]] bool SetSystemKeyword(IniValues& values, std::string_view key, std::string_view value);
[[nodiscard]] bool SetLineKeyword(IniValues& values, std::string_view key, std::string_view value);

}  // namespace driver
