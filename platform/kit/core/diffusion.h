#pragma once

#include <vector>

#include "platform/kit/core/page.h"

namespace kit {

/// Floyd-Steinberg error diffusion of one page, row after row.
class ErrorDiffusion {
public:
    explicit ErrorDiffusion(size_t width) : errors_(width + 1), bilevel_((width + 7) / 8) {}

    /// Bilevel pixels, valid until the next call.
    ByteView NextRow(ByteView grey);

private:
    /// What the row above hands down, in sixteenths. Pixel x has entry x + 1.
    std::vector<int> errors_;
    Bytes bilevel_;
};

}  // namespace kit
