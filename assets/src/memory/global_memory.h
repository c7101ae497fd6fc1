#pragma once

#include <cstdint>

#include "assets/src/memory/faults.h"

namespace assets {

/// A new global block, locked, for `GLOBALPTRFREE`. Null, after raising one of the two faults, when there is none.
[[nodiscard]] char* AllocateLocked(uint32_t size, Fault ifRefused, Fault ifNotLocked);

}  // namespace assets
