#pragma once

#include <memory>
#include <string_view>

#include "driver/core/driver.h"

namespace driver {

struct Installation {
    int exitCode;
    /// The driver, if it stayed resident. It must live until it is `unloaded` or the PC is switched off.
    std::unique_ptr<Driver> resident;
};

/// Runs the driver's program with these switches, which may also ask it to unload the installed copy.
Installation InstallDriver(dos::Dos& dos, const BackEnd& backEnd, std::string_view commandLine);

}  // namespace driver
