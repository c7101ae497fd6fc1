/*
 * Checks page sizes and rounds resolutions.
 */
#include "platform/kit/core/page.h"

#include <cmath>
#include <string>

#include "platform/kit/core/status.h"

namespace kit {

Size::Size(int64_t width, int64_t height) : width_(width), height_(height) {
    const auto sides = [=] { return std::to_string(width) + " x " + std::to_string(height) + " pixels"; };
    if (width <= 0 || height <= 0) throw Error(kDamaged, "its size is " + sides());
    // The sides are tested first, so the product cannot overflow.
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels) throw Error(kTooLarge, sides());
}

// NaN fails both comparisons and gives 0, as do values outside the range; the upper bound keeps
// the result below 65536.
int32_t WholeDpi(double dpi) { return dpi > 0 && dpi < UINT16_MAX ? static_cast<int32_t>(std::lround(dpi)) : 0; }

}  // namespace kit
