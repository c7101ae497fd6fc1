/*
 * Turns the records of a stored bitmap into a PCX file. The constructor creates the file and
 * writes its header; segments and tables are then collected in memory until complete() holds.
 * WriteBitmap decodes the collected rows, packs them and adds the palette. It needs the tables in
 * place, as the decoder takes its patterns when it is made.
 */
#include "mailconv/images/bitmap.h"

#include <algorithm>

#include "formats/pcx.h"
#include "mailconv/images/row_decoder.h"

namespace mailconv {
namespace {

constexpr size_t kMaxColours = 256;
constexpr size_t kPaletteSize = 3 * kMaxColours;
constexpr uint8_t kPaletteMark = 12;
constexpr uint8_t kVersionWithPalette = 5;
constexpr uint8_t kVersionWithoutPalette = 3;
constexpr size_t kFirstSegmentsSize = 4096;

// Makes a byte of each bit at the start of `row`. From the right, so that no bit is overwritten before it is read.
void ExpandBits(formats::ByteSpan row) {
    // Pixel 9, for example, comes from bit 6 of byte 1.
    for (size_t x = row.size(); x-- != 0;) row[x] = row[x / 8] >> (7 - x % 8) & 1;
}

}  // namespace

// The colour count is checked before a file is created. The header goes out at once because it
// must stand first in the file, and it depends on nothing that arrives later.
BitmapState::BitmapState(VimItemList& items, const BitmapHeader& header, Target target)
    : items_(items), header_(header), segments_(BlockType::Image, kFirstSegmentsSize) {
    // A bitmap without pixels still becomes a file, of its header alone.
    if (header.colourCount > kMaxColours) Fail(Status::BadRecord);
    if (target == Target::FaxItem) {
        const std::string path = items.directory().PathOf("FAXFILE.PCX");
        Check(CreateNewFile(path, file_));
        faxFile_.emplace(path);
    } else {
        name_ = items.AddGraphicItem("PCX", file_);
    }
    WriteHeader();
}

// PCX stores the last column and row, not the size: a width of 640 becomes an xmax of 639.
void BitmapState::WriteHeader() {
    const formats::PcxHeader pcx{
        .manufacturer = formats::kPcxManufacturer,
        .version = hasColours() ? kVersionWithPalette : kVersionWithoutPalette,
        .encoding = formats::kPcxRunLengthEncoding,
        .bitsPerPixel = static_cast<uint8_t>(hasColours() ? 8 : 1),
        .xmax = static_cast<uint16_t>(header_.width - 1),
        .ymax = static_cast<uint16_t>(header_.height - 1),
        .planes = 1,
        .bytesPerLine = static_cast<uint16_t>(bytesPerLine()),
        .paletteType = 1,
    };
    Write(formats::BytesOf(pcx));
}

// Keeps the fixed part and exactly the stated number of coded bytes, back to back. WriteRows finds
// the next segment by those lengths, so nothing else may be appended.
void BitmapState::AddBitmapSegment(const CdRecord& record) {
    const auto segment = record.As<BitmapSegment>();
    segments_.Append(formats::BytesOf(segment));
    segments_.Append(record.Stated(sizeof segment, segment.codedLength));
    rowsCollected_ += segment.rows;
}

void BitmapState::SetColourTable(const CdRecord& record) {
    // Only the low 16 bits of this record's length count.
    const CdRecord table{record.signature, record.bytes.first(static_cast<uint16_t>(record.bytes.size()))};
    // PCX expects the mark and then all 256 entries, 769 bytes in all. A table of 16 colours fills
    // 48 of them and the rest become zeros; a longer table is cut.
    palette_ = formats::Bytes{kPaletteMark};
    formats::Append(*palette_, table.From(sizeof(LongHeader)));
    palette_->resize(1 + kPaletteSize);
}

void BitmapState::SetPatternTable(const CdRecord& record) {
    const formats::ByteView table = record.From(sizeof(LongHeader));
    patterns_.emplace(table.begin(), table.end());
}

// A palette is awaited only for a bitmap with colours, and patterns only if the header announces
// some.
bool BitmapState::complete() const {
    return rowsCollected_ >= header_.height && (palette_ || !hasColours()) && (patterns_ || header_.patternCount == 0);
}

// The palette has to be the last thing in a PCX file, and the file is closed before its path is
// handed on.
void BitmapState::WriteBitmap() {
    WriteRows();
    if (hasColours()) Write(*palette_);
    CloseFile(file_);
    if (faxFile_) items_.ReplaceCurrentItemFile(faxFile_->path());
}

void BitmapState::WriteRows() {
    const RowDecoder decoder(header_, patterns_ ? formats::ByteView(*patterns_) : formats::ByteView());
    formats::Bytes row(bytesPerLine());
    formats::Bytes packed;
    for (formats::ByteView rest = segments_.bytes(); !rest.empty();) {
        const auto segment = formats::RecordAt<BitmapSegment>(rest);
        formats::ByteView codes = rest.subspan(sizeof segment, segment.codedLength);
        // Steps to the next segment while `codes` still has its full length.
        rest = rest.subspan(sizeof segment + codes.size());
        for (int i = 0; i < segment.rows; ++i) {
            decoder.DecodeRow(codes, row);
            // The header promises 8 bits per pixel when there are colours, so rows stored with one
            // bit are widened first.
            if (hasColours() && header_.bitsPerPixel == 1) ExpandBits(row);
            formats::PackPcxRow(packed, row);
            // Packed rows are gathered until they fill at least one file chunk, which saves a
            // write for each row. What remains goes out after the loop.
            if (packed.size() < kFileChunk) continue;
            Write(packed);
            packed.clear();
        }
    }
    Write(packed);
}

// Header, rows and palette all pass through here, so the output count covers the whole file.
void BitmapState::Write(formats::ByteView bytes) {
    items_.CountOutput(bytes.size());
    Check(WriteChunked(file_, bytes));
}

}  // namespace mailconv
