#pragma once

#include <string>

namespace driver {

/// Why the program ends without staying resident.
struct InstallFailure {
    int exitCode;
    std::string message;  ///< With its line end, if it has one.
};

}  // namespace driver
