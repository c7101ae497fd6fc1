#pragma once

#include <cstdint>
#include <string>

#include "driver/core/vocabulary.h"

namespace driver {

/// What installation settles beside the `ConfigImage`.
struct Settings {
    std::string toLabel = "  To: ";
    std::string fromLabel = "From: ";
    uint16_t backOffTicks = 4;  ///< T0: the pause after a pass that ran too long.
    uint16_t longestPass = 18;  ///< T1: the ticks after which a pass starts no further walk.
    std::string chronoPath;
    std::string workDirectory;
    std::string modemInitString;
    bool noExpandedMemory = false;
    bool noConventionalMemory = false;
};

inline std::string QueueDirectory(const ConfigImage& config) {
    return std::string(config.queuePath.view()) + "QUEUE\\";
}

inline std::string MakeNumberedPath(std::string_view directory, uint16_t number, std::string_view extension) {
    return std::string(directory).append(std::to_string(number)).append(extension);
}

}  // namespace driver
