/*
 * Writes one coded page as PCX, DCX, BMP or TIFF. WritePage refuses a compression that the format
 * does not hold before it opens the file, then hands over to the format's own function. The pixel
 * data keep their polarity: PCX, DCX and BMP get a two-colour palette that tells which bit is
 * white.
 */
#include "platform/kit/files/writers.h"

#include <algorithm>
#include <cmath>

#include "formats/dcx.h"
#include "formats/pcx.h"
#include "platform/kit/core/status.h"
#include "platform/kit/files/bmp_format.h"
#include "platform/kit/files/file.h"
#include "platform/kit/files/tiff_writer.h"

namespace kit {
namespace {

using formats::BytesOf;
using formats::DcxHeader;

// The grey, 0 or 255, of a pixel whose bit is `bit`.
uint8_t GreyOfBit(const CodedPage& page, int bit) { return (page.WhiteByte() & 1) == bit ? UINT8_MAX : 0; }

void AppendPcxPage(File& file, const CodedPage& page, Resolution resolution) {
    constexpr uint8_t kVersion = 5;
    formats::PcxHeader header{formats::kPcxManufacturer, kVersion, formats::kPcxRunLengthEncoding, 1};
    // PCX stores the last coordinate and not the size: 1728 pixels across give 1727.
    header.xmax = page.size.width() - 1;
    header.ymax = page.size.height() - 1;
    header.horizontalDpi = resolution.x;
    header.verticalDpi = resolution.y;
    // Each colour has three bytes, so bit 0 starts at 0 and bit 1 at 3. If white is all ones, they
    // become 0 and 255.
    for (const int bit : {0, 1}) std::fill_n(&header.palette[3 * bit], 3, GreyOfBit(page, bit));
    header.planes = 1;
    header.bytesPerLine = PcxRowBytes(page.size);
    header.paletteType = 1;
    file.Append({BytesOf(header), page.data});
}

void AppendDcxPage(File& file, const CodedPage& page, Resolution resolution) {
    // A new file gets an empty header first and then passes the same checks as an old one.
    if (file.size() == 0) file.Append({BytesOf(DcxHeader{})});
    const auto header = file.Peek<DcxHeader>(0);
    if (file.size() < sizeof header || header.magic != formats::kDcxMagic) {
        throw Error(kCannotAppend, "it is not a DCX file");
    }
    // The table has 1024 places, and one is needed for the zero that ends it.
    if (header.PageCount() >= formats::kDcxMaxPages) throw Error(kCannotAppend, "a DCX file holds at most 1023 pages");

    // The table goes last: if the data fail, it still describes a whole file.
    const std::array<Le<uint32_t>, 2> entryAndEnd{static_cast<uint32_t>(file.size()), 0};
    AppendPcxPage(file, page, resolution);
    // Puts the offset where the page's PCX data began into the next place, and the closing zero
    // behind it, in a single write.
    file.Overwrite(DcxHeader::EntryOffset(header.PageCount() + 1), BytesOf(entryAndEnd));
}

void AppendBmpPage(File& file, const CodedPage& page, Resolution resolution) {
    // BMP pads rows to a multiple of four bytes: 100 pixels fill 13 bytes but take 16.
    const size_t stride = BmpRowBytes(page.size.width(), 1);
    const uint32_t height = page.size.height();
    Bytes rows(stride * height);
    for (uint32_t y = 0; y < height; ++y) {
        // BMP stores the bottom row first, so of three rows, row 2 is copied to the start.
        const ByteView row = page.RasterRow(height - 1 - y);
        std::copy(row.begin(), row.end(), &rows[y * stride]);
    }

    std::array<uint8_t, 2 * 4> palette{};
    // Entries are four bytes apart, and the fourth byte, which is reserved, stays 0.
    for (const int bit : {0, 1}) std::fill_n(&palette[4 * bit], 3, GreyOfBit(page, bit));

    BmpInfoHeader info{sizeof info, static_cast<int32_t>(page.size.width()), static_cast<int32_t>(height), 1, 1};
    info.dataSize = rows.size();
    // 200 dots per inch become 7874 per metre.
    info.pixelsPerMetreAcross = std::lround(resolution.x / kMetresPerInch);
    info.pixelsPerMetreDown = std::lround(resolution.y / kMetresPerInch);
    info.coloursUsed = 2;
    BmpFileHeader header;
    // The pixels follow both headers and the palette: 14 + 40 + 8 = 62.
    header.dataOffset = sizeof header + sizeof info + sizeof palette;
    header.fileSize = header.dataOffset + rows.size();
    file.Append({BytesOf(header), BytesOf(info), palette, rows});
}

bool Holds(FileFormat format, int32_t data) {
    using namespace compression;
    switch (format) {
        case FileFormat::Pcx:
        case FileFormat::Dcx: return data == kPcx;
        case FileFormat::Bmp: return data == kNone;
        case FileFormat::Tiff: return data == kNone || data == kT4 || data == kT6 || data == kLzw || data == kPackBits;
        default: return false;
    }
}

}  // namespace

void WritePage(CodedPage page, const Destination& destination) {
    if (!Holds(destination.format, page.compression)) {
        throw Error(kWrongData, "the file format does not hold compression " + std::to_string(page.compression));
    }
    File file(destination.path, destination.append ? File::Mode::Extend : File::Mode::Replace);
    switch (destination.format) {
        case FileFormat::Pcx: return AppendPcxPage(file, page, destination.resolution);
        case FileFormat::Dcx: return AppendDcxPage(file, page, destination.resolution);
        case FileFormat::Bmp: return AppendBmpPage(file, page, destination.resolution);
        // Holds has already refused every format but the four, so this can only be TIFF.
        default: return AppendTiffPage(file, std::move(page), destination.resolution);
    }
}

}  // namespace kit
