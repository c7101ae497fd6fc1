/*
 * Copies TIFF and CGM data straight from its record into a file, while a bitmap stays open in
 * `bitmap_` as its segments and tables arrive. Its header and each later record are followed by a
 * check that writes and closes the bitmap once it is complete. Only one can be open at a time.
 */
#include "mailconv/images/image_export.h"

namespace mailconv {

std::string ImageExport::ExportGraphic(const CdRecord& record) {
    if (record.signature == Signature::TiffGraphic) return CopyGraphicData(record.From(kTiffDataOffset), "TIF");
    if (record.signature == Signature::CgmGraphic) return CopyGraphicData(record.From(kCgmDataOffset), "CGM");
    return BeginBitmap(record, BitmapState::Target::FileItem);
}

std::string ImageExport::BeginBitmap(const CdRecord& record, BitmapState::Target target) {
    RequireNoOpenBitmap();
    bitmap_.emplace(BlockType::Image, items_, record.As<BitmapHeader>(), target);
    // Copied first, since the next call may destroy the bitmap.
    std::string name = (*bitmap_)->name();
    // A bitmap without rows may wait for nothing more than its header.
    WriteBitmapIfComplete();
    return name;
}

void ImageExport::ContinueBitmap(const CdRecord& record) {
    if (!bitmap_) return;
    BitmapState& bitmap = **bitmap_;
    if (record.signature == Signature::BitmapSegment) bitmap.AddBitmapSegment(record);
    if (record.signature == Signature::ColourTable) bitmap.SetColourTable(record);
    if (record.signature == Signature::PatternTable) bitmap.SetPatternTable(record);
    WriteBitmapIfComplete();
}

void ImageExport::WriteBitmapIfComplete() {
    if (!(*bitmap_)->complete()) return;
    (*bitmap_)->WriteBitmap();
    bitmap_.reset();
}

void ImageExport::RequireNoOpenBitmap() const {
    if (bitmap_) Fail(Status::BadRecord);
}

std::string ImageExport::CopyGraphicData(formats::ByteView data, std::string_view extension) {
    File file;
    // The item is listed before its data is written, so a failed write leaves its file to the
    // list's destructor.
    std::string name = items_.AddGraphicItem(extension, file);
    Check(WriteChunked(file, data));
    return name;
}

}  // namespace mailconv
