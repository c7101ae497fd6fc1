#pragma once

#include <optional>
#include <string>

#include "mailconv/images/bitmap.h"

namespace mailconv {

/// Moves the images of a body into files of their own.
class ImageExport {
public:
    explicit ImageExport(VimItemList& items) : items_(items) {}

    /// Makes a file item of a TIFF, a CGM, or the bitmap that this header begins. Returns the file's name.
    std::string ExportGraphic(const CdRecord& record);
    /// Begins the bitmap that becomes the file of the current fax item.
    void BeginFaxBitmap(const CdRecord& record) { BeginBitmap(record, BitmapState::Target::FaxItem); }
    /// Takes a segment or a table of the bitmap that is open, if one is.
    void ContinueBitmap(const CdRecord& record);
    /// Fails when a bitmap is still waiting for records.
    void RequireNoOpenBitmap() const;

private:
    /// Returns the name of the new item's file.
    std::string BeginBitmap(const CdRecord& record, BitmapState::Target target);
    void WriteBitmapIfComplete();
    std::string CopyGraphicData(formats::ByteView data, std::string_view extension);

    VimItemList& items_;
    std::optional<Held<BitmapState>> bitmap_;
};

}  // namespace mailconv
