#pragma once

#include "platform/kit/core/page.h"
#include "platform/kit/files/file.h"

namespace kit {

/// Decodes RLE4 or RLE8 data into rows of one palette index a byte. Pixels that the data skip have index 0.
void UnpackBmpRows(FileStream data, Size size, unsigned bitsPerIndex, const RowHandler& handler);

}  // namespace kit
