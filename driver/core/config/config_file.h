#pragma once

#include <optional>

#include "driver/core/config/install_failure.h"
#include "driver/core/config/settings.h"
#include "driver/core/hardware_interface.h"
#include "platform/dos/dos.h"

namespace driver {

/// Reads the first that opens of the build's own INI and CFG files, CASDRV.INI and CASDRV.CFG. Prints nothing.
[[nodiscard]] std::optional<InstallFailure> ReadConfigFile(dos::Dos& dos, const HardwareProfile& profile,
                                                           ConfigImage& config, Settings& settings);

}  // namespace driver
