/*
 * Opens the path once and offers the shared file to one format's opener after another; the first
 * that recognises the content supplies the image, unless it has more pages than kMaxPages.
 */
#include "platform/kit/files/readers.h"

#include <string>

#include "platform/kit/core/status.h"
#include "platform/kit/files/bmp_reader.h"
#include "platform/kit/files/pcx_reader.h"
#include "platform/kit/files/tiff_reader.h"

namespace kit {

ImageFile OpenImageFile(std::string_view path) {
    const auto file = std::make_shared<const File>(path, File::Mode::Read);
    for (const auto open : {OpenTiff, OpenDcx, OpenPcx, OpenBmp}) {
        std::optional<ImageFile> image = open(file);
        // Only an empty answer moves on to the next format; an Error from an opener ends the
        // search.
        if (!image) continue;
        if (image->pageCount > kMaxPages) throw Error(kTooLarge, "more than " + std::to_string(kMaxPages) + " pages");
        return std::move(*image);
    }
    throw Error(kNotThisFormat);
}

}  // namespace kit
