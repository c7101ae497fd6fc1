#pragma once

#include "platform/kit/core/page.h"

namespace kit {

/// Codes rows of one-bit pixels as a TIFF strip holds them, the first bit on top. T.4 data are one-dimensional, with
/// each EOL ending on a byte boundary.
Bytes EncodeStrip(Bytes raster, Size size, int32_t compression);

}  // namespace kit
