#pragma once

#include <cstdint>
#include <new>

#include "imaging/reporting.h"

namespace imaging {

/// No exception may leave an export. When `work` runs out of memory, that is reported and the result is `failure`.
template <typename Work>
int16_t Guarded(int16_t failure, Work work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        LOADERRORTEXT(kNotEnoughMemory);
        return failure;
    }
}

}  // namespace imaging
