/*
 * Runs a command through the shell, reads its standard output to the end, and only then collects
 * its exit status.
 */
#include "tests/support/shell.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <stdexcept>

namespace support {

CommandResult RunCommand(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot start " + command);
    std::string output;
    std::array<char, 4096> block{};
    while (const size_t size = std::fread(block.data(), 1, block.size(), pipe)) output.append(block.data(), size);
    // pclose waits for the command to end, so the exit code is known only from here on.
    const int status = pclose(pipe);
    // A shell ended by a signal has no exit code and gets -1, which OutputOf also treats as
    // failure.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string OutputOf(const std::string& command) {
    CommandResult result = RunCommand(command);
    if (result.exitCode != 0) throw std::runtime_error("exit code " + std::to_string(result.exitCode) + ": " + command);
    return std::move(result.output);
}

}  // namespace support
