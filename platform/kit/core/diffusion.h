#pragma once

#include <vector>

#include "platform/kit/core/page.h"

namespace kit {

/// Floyd-Steinberg error diffusion of one page, row after row.
class ErrorDiffusion {
public:
    explicit ErrorDiffusion(size_t width) : errors_(width + 1) {}

    /// Sets the black pixels of `bilevel`, a white row.
    void WriteRow(ByteView grey, ByteSpan bilevel);

private:
    /// What the row above hands down, in sixteenths. Pixel x has entry x + 1.
    std::vector<int> errors_;
};

}  // namespace kit
