#pragma once

#include <optional>
#include <vector>

#include "formats/bytes.h"
#include "formats/config_image.h"

namespace boards::brooktrout {

/// One command of the configuration that a channel takes after each reset.
struct Setting {
    uint8_t code = 0;
    /// None where the host chooses it, within what the channel can do.
    std::optional<uint8_t> parameter{};
    formats::Bytes block{};
};

/// What the line of that number and configuration block must be told after a reset, in this order. The command that
/// says whether it answers calls ends it and is not among them.
std::vector<Setting> ConfigurationOf(uint8_t line, const formats::BrooktroutLineConfig& config, bool loadable);

}  // namespace boards::brooktrout
