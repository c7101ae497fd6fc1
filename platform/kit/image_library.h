#pragma once

#include <cstdint>
#include <span>

/// Stands in for PIXMDLL, the kit's image library. A negative result is a failure.
namespace kit {

using ImageHandle = uint16_t;

/// Starts and stops are counted.
[[nodiscard]] int16_t StartImageLibrary();
void StopImageLibrary();
bool ImageLibraryIsStarted();

/// Making an image: set its width, its photometric interpretation and the compression kWordRows, write its one-bit
/// rows, and finish it. It has 204 x 196 dpi.
[[nodiscard]] int16_t NewImage(ImageHandle& image);
int16_t SetImageTag(ImageHandle image, uint16_t tag, int32_t value);
[[nodiscard]] int16_t WriteImageData(ImageHandle image, std::span<const uint8_t> rows);
int16_t FinishImage(ImageHandle image);

/// The width or the length of a finished image.
int16_t GetImageTag(ImageHandle image, uint16_t tag, int32_t& value);
void FreeImage(ImageHandle image);

}  // namespace kit
