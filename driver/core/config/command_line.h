#pragma once

#include <functional>
#include <string_view>

#include "driver/core/config/settings.h"

namespace driver {

enum class Request { Install, Unload, SyntaxError };

/// Applies the switches from left to right. The L switch acts as it is read, through `startLogging`.
[[nodiscard]] Request ReadCommandLine(std::string_view text, Settings& settings,
                                      const std::function<void()>& startLogging);

}  // namespace driver
