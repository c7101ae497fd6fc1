#pragma once

#include <tiffio.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/bytes.h"
#include "formats/fax_page.h"

/// libtiff as the independent coder and decoder of one-dimensional T.4, with bit 0 of each byte first.
namespace support {

using Scanlines = std::vector<formats::Scanline>;
using Tiff = std::unique_ptr<TIFF, decltype(&TIFFClose)>;

/// Lines in which every run length from 0 to 1728 occurs in both colours.
Scanlines EveryRunLength();

/// A new file that is ready for a page in one strip.
Tiff CreateT4Tiff(const std::string& path, size_t rows);
Tiff OpenTiff(const std::string& path);

/// An EOL before each line, and none after the last.
formats::Bytes CodeWithLibtiff(Scanlines lines);
/// The data must begin with an EOL.
Scanlines DecodeWithLibtiff(formats::Bytes coded, size_t rows);

}  // namespace support
