/*
 * Computes a page's scaled size in two steps: coarse pages are enlarged to fax resolution, then
 * anything larger than the box is shrunk.
 */
#include "imaging/fitting.h"

namespace imaging {
namespace {

int32_t Truncated(double pixels) { return static_cast<int32_t>(pixels); }

Extent AtFaxResolution(Extent page, Dpi dpi, bool halfHeight) {
    // Both directions must be coarser: at 102 x 98 dpi, 850 x 1078 becomes 1700 x 2156.
    if (dpi.x < kFaxDpi.x && dpi.y < kFaxDpi.y) {
        return {Truncated(page.width * double{kFaxDpi.x} / dpi.x), Truncated(page.height * double{kFaxDpi.y} / dpi.y)};
    }
    return {page.width, halfHeight ? 2 * page.height : page.height};
}

Extent ShrunkInto(Extent page, Extent box) {
    if (page.width <= box.width && page.height <= box.height) return page;
    // The smaller factor wins: 3468 x 2156 in 1734 x 2156 gives 1734 x 1078.
    const double across = static_cast<double>(box.width) / page.width;
    const double down = static_cast<double>(box.height) / page.height;
    return across > down ? Extent{Truncated(down * page.width), box.height}
                         : Extent{box.width, Truncated(across * page.height)};
}

}  // namespace

Extent FittedExtent(Extent page, Dpi dpi, bool halfHeight, Fit fit) {
    // The box describes the turned page, so its sides are swapped to compare with the unturned
    // one.
    const Extent box = fit.rotate ? Extent{fit.box.height, fit.box.width} : fit.box;
    return ShrunkInto(AtFaxResolution(page, dpi, halfHeight), box);
}

}  // namespace imaging
