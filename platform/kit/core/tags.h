#pragma once

#include <cstdint>

#include "platform/kit/core/status.h"

/// Tags describe an image, or tell a driver what to do. Those below 512, but for 276, mean what they mean in TIFF.
namespace kit::tag {

constexpr uint16_t kWidth = 256;
constexpr uint16_t kLength = 257;
constexpr uint16_t kBitsPerSample = 258;
constexpr uint16_t kCompression = 259;
constexpr uint16_t kPhotometric = 262;
constexpr uint16_t kOrientation = 274;
/// Taken and not looked at: here the packager alone lays out the rows of a file.
constexpr uint16_t kRowLayout = 276;
constexpr uint16_t kSamplesPerPixel = 277;
constexpr uint16_t kXResolution = 282;
constexpr uint16_t kYResolution = 283;
constexpr uint16_t kPlanarConfiguration = 284;
constexpr uint16_t kXPosition = 286;
constexpr uint16_t kYPosition = 287;

constexpr uint16_t kOutputPath = 1664;
constexpr uint16_t kAppend = 1668;
/// 1 when the vertical resolution is half the horizontal one.
constexpr uint16_t kDoubleLines = 1684;
/// 0 behind a CCITT decoder, 1 again once its run lists are raster data.
constexpr uint16_t kRasterized = 1685;
/// 1 when the width is a multiple of 16 pixels.
constexpr uint16_t kWidthOf16 = 1686;
/// The file format in the high half and the compression in the low half, or kNotPackaged.
constexpr uint16_t kPackaging = 1687;
/// 1 behind any converter.
constexpr uint16_t kConverted = 1688;
/// The file format in the high half, its sub-format in the low half.
constexpr uint16_t kFileFormat = 2311;

constexpr uint16_t kXScale = 4096;
constexpr uint16_t kYScale = 4097;
/// 1 makes the output kWidth by kLength pixels: the page lies at the top left, and the rest is white.
constexpr uint16_t kPadToBox = 4099;
/// A ResolutionCallback, and the context to give it.
constexpr uint16_t kCallback = 4864;
constexpr uint16_t kCallbackContext = 4865;

}  // namespace kit::tag

namespace kit {

namespace compression {
constexpr int32_t kNone = 1;
constexpr int32_t kHuffman = 2;
constexpr int32_t kT4 = 3;
constexpr int32_t kT6 = 4;
constexpr int32_t kLzw = 5;
constexpr int32_t kJpeg = 6;
/// Uncompressed, each row padded to whole 16-bit words.
constexpr int32_t kWordRows = 32771;
constexpr int32_t kPackBits = 32773;
constexpr int32_t kPcx = 50000;
constexpr int32_t kBmpRows = 50001;
constexpr int32_t kRunLists = 50002;
constexpr int32_t kGif = 50005;
constexpr int32_t kBmpRunLength = 50006;
}  // namespace compression

namespace photometric {
constexpr int32_t kWhiteIsZero = 0;
constexpr int32_t kBlackIsZero = 1;
constexpr int32_t kRgb = 2;
}  // namespace photometric

enum class FileFormat : int16_t { Pcx = 1, Pda = 2, Tiff = 3, Pict = 4, Dcx = 5, Bmp = 6, Gif = 8 };

/// A value for kFileFormat or kPackaging.
constexpr int32_t FileFormatValue(FileFormat format, int32_t lowHalf = 0) {
    return JoinHalves(static_cast<int32_t>(format), lowHalf);
}
constexpr FileFormat FileFormatOf(int32_t value) { return static_cast<FileFormat>(HighHalf(value)); }

constexpr int32_t kNotPackaged = 1;
constexpr int32_t kUpright = 1;
/// Clockwise.
constexpr int32_t kQuarterTurn = 2;

struct Rational {
    int32_t numerator = 0;
    int32_t denominator = 0;
};

}  // namespace kit
