#pragma once

#include <cstdint>
#include <string>

#include "driver/core/vocabulary.h"

namespace driver {

/// What installation settles beside the `ConfigImage`.
struct Settings {
    /// These cut the text to its room, and add a blank.
    void SetToLabel(std::string_view text) { toLabel = std::string(text.substr(0, 47)) + ' '; }
    void SetFromLabel(std::string_view text) { fromLabel = std::string(text.substr(0, 14)) + ' '; }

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

constexpr std::string_view kChronoFileName = "CHRONO.DAT";

/// The directory with a closing backslash.
inline std::string AsDirectory(std::string_view path) { return std::string(path) + (path.ends_with('\\') ? "" : "\\"); }

inline std::string QueueDirectory(const ConfigImage& config) {
    return std::string(config.queuePath.view()) + "QUEUE\\";
}

inline std::string MakeNumberedPath(std::string_view directory, uint16_t number, std::string_view extension) {
    return std::string(directory).append(std::to_string(number)).append(extension);
}

}  // namespace driver
