#pragma once

#include <initializer_list>
#include <optional>

#include "driver/satisfaxtion/line.h"

/// Commands, by way of the handlers for their codes. A failure is recorded in the line.
namespace driver::satisfaxtion {

/// For a command that draws a response, which then replaces it in `block`.
[[nodiscard]] bool IntelIoctlWriteRead(Line& line, CommandBlock& block);
/// For a command that draws none.
[[nodiscard]] bool IoctlWrite(Line& line, CommandBlock block);

/// The response to a command.
[[nodiscard]] std::optional<CommandBlock> Ask(Line& line, CommandBlock block);
[[nodiscard]] inline std::optional<CommandBlock> Ask(Line& line, Code code) { return Ask(line, CommandBlock(code)); }
/// Commands that draw no response, up to the first that fails.
[[nodiscard]] bool Tell(Line& line, std::initializer_list<CommandBlock> blocks);

/// These move at most a block through the board's memory, and give the number of bytes that the board allowed.
[[nodiscard]] std::optional<size_t> WriteData(Line& line, ByteView data);
[[nodiscard]] std::optional<size_t> ReadData(Line& line, ByteSpan buffer);

}  // namespace driver::satisfaxtion
