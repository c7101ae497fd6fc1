#pragma once

#include <cstddef>
#include <memory>

#include "assets/brimble.h"

namespace assets {

struct LocalFree {
    void operator()(char* pointer) const { LOCALMEMFREE(pointer); }
};

/// A sub-heap block that is not lost when an exception is raised.
using LocalPointer = std::unique_ptr<char, LocalFree>;

constexpr size_t kPacked = 1;

/// `LOCALMEMALLOC` for any size, and for an alignment up to that of `std::max_align_t`.
[[nodiscard]] LocalPointer AllocateLocal(size_t size, size_t alignment);

}  // namespace assets
