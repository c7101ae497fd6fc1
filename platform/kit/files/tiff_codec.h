#pragma once

#include "platform/kit/core/page.h"

namespace kit {

/// Codes rows of one-bit pixels with one of libtiff's codecs, as a TIFF strip holds them.
Bytes EncodeStrip(Bytes raster, Size size, int32_t compression);

}  // namespace kit
