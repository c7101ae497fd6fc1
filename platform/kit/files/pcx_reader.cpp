/*
 * Opens PCX files, whose pages may follow one another, and DCX files, which list their pages in a
 * table. Both come down to a list of extents, from which OpenPage makes a page that unpacks its
 * rows when asked. A PCX page does not say how long it is, so the next one is found by unpacking
 * the one before. Rows of one plane go to the palette conversion as they are; those of several
 * planes are first joined to one byte a pixel.
 */
#include "platform/kit/files/pcx_reader.h"

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "formats/dcx.h"
#include "formats/pcx.h"
#include "platform/kit/core/palette.h"
#include "platform/kit/core/status.h"

namespace kit {
namespace {

using formats::PcxHeader;

// Where a page lies in its file.
struct Extent {
    uint64_t begin;
    // One past the last byte that may belong to the page. For a PCX file this is the end of the
    // file, even when more pages follow.
    uint64_t end;
};

// What follows the data of a page with 256 colours.
struct PaletteTrailer {
    static constexpr uint8_t kMark = 12;

    uint8_t mark;
    std::array<uint8_t, 3 * 256> colours;
};

constexpr uint8_t kVersionWithoutPalette = 3;
constexpr uint16_t kGreyPaletteType = 2;

bool IsPcx(const PcxHeader& header) {
    return header.HasSignature() && header.encoding == formats::kPcxRunLengthEncoding;
}

// A fourth plane is accepted, but JoinPlanes uses only the first three.
bool IsRgb(const PcxHeader& header) { return header.bitsPerPixel == 8 && (header.planes == 3 || header.planes == 4); }
bool IsBitPlanes(const PcxHeader& header) {
    return header.bitsPerPixel == 1 && header.planes > 1 && header.planes <= 4;
}
// One plane of 1, 2, 4 or 8 bits; a depth of 0 fails the test for a single bit.
bool IsPacked(const PcxHeader& header) {
    return header.planes == 1 && header.bitsPerPixel <= 8 && std::has_single_bit(header.bitsPerPixel);
}

// Throws for whatever the unpacking below cannot handle. A ymax of 0xFFFF with a ymin of 0 comes
// out as a height of 0.
Size CheckedSizeOf(const PcxHeader& header) {
    if (!IsPcx(header)) throw Error(kDamaged, "a page has no PCX header");
    if (!IsRgb(header) && !IsBitPlanes(header) && !IsPacked(header)) {
        throw Error(kUnsupported, "PCX with " + std::to_string(header.planes) + " planes of " +
                                      std::to_string(header.bitsPerPixel) + " bits");
    }
    // A received page that never got a row ends at row -1.
    const Size size(header.xmax - header.xmin + 1, static_cast<uint16_t>(header.ymax - header.ymin + 1));
    // Measures one plane: 1728 pixels of 1 bit need 216 bytes. JoinPlanes indexes by pixel and
    // relies on this to stay inside the row.
    if (8U * header.bytesPerLine < size.width() * header.bitsPerPixel) throw Error(kDamaged, "its rows are too short");
    return size;
}

Palette GreysOf(ByteView colours) {
    Palette palette{};
    for (size_t i = 0; i < colours.size() / 3; ++i) {
        palette[i] = GreyOf(colours[3 * i], colours[3 * i + 1], colours[3 * i + 2]);
    }
    return palette;
}

// Spreads the indexes evenly from 0 to 255: 2 bits give 0, 85, 170 and 255. With 8 bits each index
// maps to itself.
Palette RampOf(unsigned bits) {
    Palette palette{};
    const unsigned last = (1U << bits) - 1;
    for (unsigned i = 0; i <= last; ++i) palette[i] = i * UINT8_MAX / last;
    return palette;
}

// A page without a palette, such as a received fax, runs from black to white.
Palette PaletteOf(const File& file, Extent extent, const PcxHeader& header) {
    const unsigned bits = header.bitsPerPixel * header.planes;
    if (bits < 8) {
        // Three bytes for each of the 2^bits colours, so 48 bytes for 4 bits.
        const Palette palette = GreysOf(ByteView(header.palette).first(3 << bits));
        // A palette that is black throughout counts as missing, since the page would show nothing.
        return header.version == kVersionWithoutPalette || palette == Palette{} ? RampOf(bits) : palette;
    }
    // Asks for room for the header as well, so that the trailer is not read out of the header or
    // from before the page.
    if (extent.end >= extent.begin + sizeof(PcxHeader) + sizeof(PaletteTrailer)) {
        const auto trailer = file.Read<PaletteTrailer>(extent.end - sizeof(PaletteTrailer));
        if (trailer.mark == PaletteTrailer::kMark) return GreysOf(trailer.colours);
    }
    // Without a trailer only a page marked as grey can go on; for others the meaning of the
    // indexes is lost.
    if (header.paletteType != kGreyPaletteType) throw Error(kCutOff, "its palette is missing");
    return RampOf(bits);
}

// Gives each row with all its planes. Returns where the data end.
uint64_t UnpackRows(const File& file, Extent extent, const PcxHeader& header, const RowHandler& handler) {
    FileStream data(file, extent.begin + sizeof(PcxHeader), extent.end);
    Bytes row(header.bytesPerLine * header.planes);
    // Some programs let a run go on into the next row.
    size_t pending = 0;
    uint8_t value = 0;
    for (uint32_t rows = CheckedSizeOf(header).height(); rows > 0; --rows) {
        for (size_t filled = 0; filled < row.size();) {
            if (pending == 0) {
                value = data.Next();
                if (!formats::IsPcxRunCount(value)) {
                    row[filled++] = value;
                    continue;
                }
                pending = formats::PcxRunLength(value);
                value = data.Next();
            }
            // A run of 10 with 4 bytes left in the row fills those 4 and leaves 6 for the next
            // row. A run of length 0 adds nothing, and the loop reads on.
            const size_t count = std::min(pending, row.size() - filled);
            std::fill_n(&row[filled], count, value);
            filled += count;
            pending -= count;
        }
        handler(row);
    }
    // Counts the bytes used, not those the stream has read ahead, so a following page can begin
    // exactly here.
    return data.position();
}

// One byte for each pixel of a row that has several planes: its grey, or its palette index.
void JoinPlanes(const PcxHeader& header, ByteView planes, ByteSpan joined) {
    const size_t stride = header.bytesPerLine;
    if (IsRgb(header)) {
        for (size_t x = 0; x < joined.size(); ++x) {
            // The planes of a row lie one behind the other, each bytesPerLine long, in the order
            // red, green, blue.
            joined[x] = GreyOf(planes[x], planes[stride + x], planes[2 * stride + x]);
        }
        return;
    }
    // Needed because the planes are ORed in, and the buffer still holds the row before.
    std::fill(joined.begin(), joined.end(), 0);
    for (size_t plane = 0; plane < header.planes; ++plane) {
        // Plane 0 gives the lowest bit: a pixel set in planes 0 and 2 gets index 1 + 4 = 5. Planes
        // begin at whole bytes, so the bit offset is 8 * plane * stride.
        for (size_t x = 0; x < joined.size(); ++x) joined[x] |= IndexAt(planes, 8 * plane * stride + x, 1) << plane;
    }
}

Page OpenPage(const std::shared_ptr<const File>& file, Extent extent) {
    const auto header = file->Read<PcxHeader>(extent.begin);
    const Size size = CheckedSizeOf(header);
    // JoinPlanes has already turned RGB into grey, so its ramp changes nothing and no trailer is
    // looked for.
    const Palette palette = IsRgb(header) ? RampOf(8) : PaletteOf(*file, extent, header);
    IndexedRows rows(palette, IsPacked(header) ? header.bitsPerPixel : 8, size);
    const auto readRows = [=](const RowHandler& handler) mutable {
        Bytes joined(size.width());
        UnpackRows(*file, extent, header, [&](ByteView row) {
            if (!IsPacked(header)) JoinPlanes(header, row, joined);
            handler(rows.Convert(IsPacked(header) ? row : joined));
        });
    };
    return {size, {header.horizontalDpi, header.verticalDpi}, rows.pixels(), readRows};
}

ImageFile PagesAt(FileFormat format, const std::shared_ptr<const File>& file, const std::vector<Extent>& extents) {
    return {format, extents.size(), [=](size_t index) { return OpenPage(file, extents[index]); }};
}

// Only its data tell where a page ends. Damage is left for whoever reads the page to find.
std::optional<uint64_t> PageBehind(const File& file, Extent extent) {
    const auto header = file.Peek<PcxHeader>(extent.begin);
    // Only pages of 1 bit and one plane are followed by a search. Any other kind ends the list.
    if (header.bitsPerPixel * header.planes != 1) return std::nullopt;
    uint64_t end = 0;
    // Unpacks every row and drops it, just to learn the end. If that fails, this page is taken as
    // the last.
    if (Attempt([&] { end = UnpackRows(file, extent, header, [](ByteView) {}); }) != 0) return std::nullopt;
    return IsPcx(file.Peek<PcxHeader>(end)) ? std::optional(end) : std::nullopt;
}

}  // namespace

std::optional<ImageFile> OpenPcx(const std::shared_ptr<const File>& file) {
    if (!IsPcx(file->Peek<PcxHeader>(0))) return std::nullopt;
    std::vector<Extent> extents;
    // Each page found begins at least a header's length behind the one before, so the search
    // always moves on.
    for (std::optional<uint64_t> begin = 0; begin && extents.size() <= kMaxPages;) {
        extents.push_back({*begin, file->size()});
        begin = PageBehind(*file, extents.back());
    }
    return PagesAt(FileFormat::Pcx, file, extents);
}

std::optional<ImageFile> OpenDcx(const std::shared_ptr<const File>& file) {
    const auto header = file->Peek<formats::DcxHeader>(0);
    if (header.magic != formats::kDcxMagic) return std::nullopt;
    const size_t count = std::min(header.PageCount(), formats::kDcxMaxPages);
    if (file->size() < formats::DcxHeader::EntryOffset(count + 2)) throw Error(kCutOff, "its page table has no end");

    const std::vector<uint32_t> offsets(header.pageOffsets.begin(), header.pageOffsets.begin() + count);
    // The pages keep the order of the table, while the sorted copy serves to find where each one
    // ends.
    std::vector<uint32_t> sorted = offsets;
    std::sort(sorted.begin(), sorted.end());
    std::vector<Extent> extents;
    for (const uint32_t offset : offsets) {
        // The next higher offset ends the page. Offsets 5000 and 1000 in a file of 9000 bytes give
        // 5000 to 9000 for the first page and 1000 to 5000 for the second. Entries with equal
        // offsets share one extent instead of getting an empty one.
        const auto next = std::upper_bound(sorted.begin(), sorted.end(), offset);
        extents.push_back({offset, next != sorted.end() ? std::min<uint64_t>(*next, file->size()) : file->size()});
    }
    return PagesAt(FileFormat::Dcx, file, extents);
}

}  // namespace kit
