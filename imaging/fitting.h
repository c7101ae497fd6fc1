#pragma once

#include <cstdint>

namespace imaging {

struct Dpi {
    int32_t x;
    int32_t y;
};

constexpr Dpi kFaxDpi{204, 196};

struct Extent {
    int32_t width;
    int32_t height;
};

/// How a page is fitted to a fax.
struct Fit {
    /// The size of the output page in pixels.
    Extent box;
    bool rotate;
};

/// The size, before any rotation, to which a page is scaled so that it fits and keeps its shape. `halfHeight` says that
/// its vertical resolution is half its horizontal one.
Extent FittedExtent(Extent page, Dpi dpi, bool halfHeight, Fit fit);

}  // namespace imaging
