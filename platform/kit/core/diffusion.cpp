/*
 * Turns grey rows into black and white, handing each pixel's error on to its right neighbour and
 * the row below.
 */
#include "platform/kit/core/diffusion.h"

namespace kit {

ByteView ErrorDiffusion::NextRow(ByteView grey) {
    constexpr int kWhite = UINT8_MAX;
    std::fill(bilevel_.begin(), bilevel_.end(), 0);
    int previous = 0;
    int below = 0;  // So far, for the pixel below the previous one.
    for (size_t x = 0; x < grey.size(); ++x) {
        const int wanted = grey[x] + (errors_[x + 1] + 7 * previous) / 16;
        const bool black = wanted <= kWhite / 2;
        const int error = black ? wanted : wanted - kWhite;
        bilevel_[x / 8] |= static_cast<int>(black) << (7 - x % 8);
        // Entry x belongs to pixel x - 1 of the next row; this row has already read it, so one
        // buffer serves both.
        errors_[x] = below + 3 * error;
        below = previous + 5 * error;
        previous = error;
    }
    errors_.back() = below;
    return bilevel_;
}

}  // namespace kit
