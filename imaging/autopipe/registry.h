#pragma once

#include <forward_list>
#include <string_view>

#include "imaging/autopipe/tags.h"

namespace imaging {

/// One thing that a driver of the kit can do. Both lists have the same tags in the same order.
struct PIPEDRIVER {
    std::string_view name;
    Tags input;
    Tags output;
};

/// Builds the registry unless it exists. Returns 0 or kit::kNoMemory.
[[nodiscard]] int16_t BuildRegistry();
void FreeRegistry();

/// From the last registered to the first, which is the order of the search.
const std::forward_list<PIPEDRIVER>& Registry();

/// Whether any build of the registry has found the key NoCompress set.
bool NoCompress();

}  // namespace imaging
