#pragma once

#include <string>

namespace support {

struct CommandResult {
    int exitCode;
    std::string output;
};

/// Runs a shell command and collects its standard output.
CommandResult RunCommand(const std::string& command);

/// The standard output of a command that must succeed. Throws when it does not.
std::string OutputOf(const std::string& command);

}  // namespace support
