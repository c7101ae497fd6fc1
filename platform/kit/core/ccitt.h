#pragma once

#include "platform/kit/core/coded_page.h"

/// From raster data to fax codes, by way of run lists. In the coded data, bit 0 of each byte comes first.
namespace kit {

Bytes RasterToRuns(const CodedPage& page);

/// One-dimensional. Each row begins with an EOL that ends on a byte boundary.
Bytes RunsToT4(const CodedPage& page);
Bytes RunsToT6(const CodedPage& page);

}  // namespace kit
