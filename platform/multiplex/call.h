#pragma once

#include <string>

#include "formats/cas_calls.h"
#include "platform/pc/registers.h"

namespace multiplex {

/// The one function whose answer, when it succeeds, brings an open file.
constexpr uint8_t kOpensFile = static_cast<uint8_t>(formats::CasFunction::OpenQueueFile);

/// Issues INT 2Fh to the program that is resident on that drive with the id in AH, and waits for its answer. A file
/// that comes with it is the caller's, with its descriptor in BX. False, with nothing changed, when nobody answers.
bool Call(const std::string& driveRoot, pc::Registers& registers);

}  // namespace multiplex
