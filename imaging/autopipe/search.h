#pragma once

#include <string>

#include "imaging/autopipe/tags.h"

namespace imaging {

constexpr int16_t kLongestPipe = 100;

/// Searches the registry for a chain of at most `limit` drivers. Returns their number, with their names in `text`; or
/// kit::kNoMemory or kit::kNoPipe.
[[nodiscard]] int16_t FINDPIPE(const Tags& start, const Tags& wanted, std::string& text, int16_t limit);

}  // namespace imaging
