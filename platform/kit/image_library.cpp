/*
 * Lets a caller build an image in steps: NewImage makes an empty draft, SetImageTag and
 * WriteImageData fill it, and FinishImage turns it into a Page that can be measured but no longer
 * changed. Attempt turns Errors into the codes that callers get.
 */
#include "platform/kit/image_library.h"

#include <algorithm>

#include "platform/kit/core/bitmap.h"
#include "platform/kit/core/tags.h"
#include "platform/kit/driver_manager.h"
#include "platform/kit/handles.h"
#include "platform/kit/image.h"
#include "platform/windows/bitmaps.h"

namespace kit {
namespace {

// That of a fax, so that a rendered page is fitted pixel for pixel.
constexpr Resolution kBitmapResolution{204, 196};

int starts = 0;

// Throws once the image is finished, so neither late data nor a second FinishImage can alter it.
Image::Draft& DraftOf(ImageHandle image) {
    auto* draft = std::get_if<Image::Draft>(&ObjectOf<Image>(image).content);
    if (draft == nullptr) throw Error(kBadRequest);
    return *draft;
}

Page PageOf(Image::Draft& draft) {
    // A tag that was never set reads as 0, so a missing width is refused below.
    const int32_t width = draft.tags[tag::kWidth];
    if (width <= 0 || draft.tags[tag::kCompression] != compression::kWordRows) throw Error(kBadRequest);
    const size_t stride = win::BitmapRowBytes(width);
    // Bytes that do not fill a row are left out: with a stride of 4, 10 bytes make 2 rows.
    const Size size(width, static_cast<int64_t>(draft.rows.size() / stride));
    if (draft.tags[tag::kPhotometric] == photometric::kBlackIsZero) Invert(draft.rows);
    // The page owns the rows, since the draft is destroyed when the page takes its place.
    return {size, kBitmapResolution, Pixels::Bilevel, [=, rows = std::move(draft.rows)](const RowHandler& handler) {
                for (uint32_t y = 0; y < size.height(); ++y) handler(ByteView(rows).subspan(y * stride, stride));
            }};
}

}  // namespace

int16_t StartImageLibrary() {
    if (!KitIsStarted()) return kNotStarted;
    ++starts;
    return 0;
}

// Surplus stops have no effect, so a later start still counts.
void StopImageLibrary() { starts = std::max(starts - 1, 0); }

bool ImageLibraryIsStarted() { return starts > 0; }

int16_t NewImage(ImageHandle& image) {
    if (!ImageLibraryIsStarted()) return kNotStarted;
    return Attempt([&] { image = NewHandle(Image{}); });
}

int16_t SetImageTag(ImageHandle image, uint16_t tag, int32_t value) {
    return Attempt([&] { DraftOf(image).tags[tag] = value; });
}

int16_t WriteImageData(ImageHandle image, std::span<const uint8_t> rows) {
    return Attempt([&] { formats::Append(DraftOf(image).rows, rows); });
}

int16_t FinishImage(ImageHandle image) {
    // The page is made before it replaces the draft. If the width is refused, the draft remains
    // and can be corrected.
    return Attempt([&] { ObjectOf<Image>(image).content = PageOf(DraftOf(image)); });
}

int16_t GetImageTag(ImageHandle image, uint16_t tag, int32_t& value) {
    if (tag != tag::kWidth && tag != tag::kLength) return kBadRequest;
    return Attempt([&] {
        const Size size = ObjectOf<Image>(image).page().size;
        value = tag == tag::kWidth ? size.width() : size.height();
    });
}

void FreeImage(ImageHandle image) { TableOf<Image>().Remove(image); }

}  // namespace kit
