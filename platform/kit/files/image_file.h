#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/kit/core/page.h"
#include "platform/kit/core/tags.h"

namespace kit {

/// Callers count pages in 16 bits.
constexpr size_t kMaxPages = INT16_MAX;

/// An open image file. It stays open for as long as this object or one of its pages lives.
struct ImageFile {
    FileFormat format;
    size_t pageCount;
    /// Pages count from 0. Throws an Error when the page's description is damaged or its size is beyond the limits.
    std::function<Page(size_t index)> openPage;
};

}  // namespace kit
