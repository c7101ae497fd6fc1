/*
 * Finds the bitmaps that lie one behind the other in a file and opens each as a page whose rows
 * are decoded when they are asked for. Opening checks the header, the depth and the place of the
 * data, then takes one of two ways: up to 8 bits a pixel go through a palette, plain or run-length
 * coded, and deeper pixels through colour masks to grey. The row readers hold copies of BmpImage,
 * whose shared pointer keeps the file open.
 */
#include "platform/kit/files/bmp_reader.h"

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "platform/kit/core/palette.h"
#include "platform/kit/core/status.h"
#include "platform/kit/files/bmp_format.h"
#include "platform/kit/files/bmp_run_length.h"

namespace kit {
namespace {

// The oldest form of the info header. Its palette has three bytes for a colour, not four.
struct BmpCoreHeader {
    Le<uint32_t> headerSize;
    Le<uint16_t> width, height, planes, bitsPerPixel;
};

// Red, green and blue.
using Masks = std::array<Le<uint32_t>, 3>;

struct BmpImage {
    std::shared_ptr<const File> file;
    // Both offsets count from the start of the file, not of the page.
    uint64_t infoOffset;
    uint64_t dataOffset;
    BmpInfoHeader info;
    Size size;

    // The stream only refers to the file, so this image must outlive it.
    FileStream Data() const { return {*file, dataOffset, file->size()}; }
};

// Peek gives zeros behind the end, so a short file fails the test instead of throwing. Info
// headers of 12 bytes, or of 40 to 124, pass.
bool IsBmpAt(const File& file, uint64_t offset) {
    constexpr uint32_t kLongestInfoHeader = 124;
    const uint32_t size = file.Peek<BmpInfoHeader>(offset + sizeof(BmpFileHeader)).headerSize;
    return file.Peek<BmpFileHeader>(offset).signature == BmpFileHeader::kSignature &&
           (size == sizeof(BmpCoreHeader) || (size >= sizeof(BmpInfoHeader) && size <= kLongestInfoHeader));
}

BmpInfoHeader ReadInfo(const File& file, uint64_t offset) {
    const auto core = file.Read<BmpCoreHeader>(offset);
    if (core.headerSize != sizeof core) return file.Read<BmpInfoHeader>(offset);
    // The fields that the old form lacks are left at 0, which stands for plain rows and a full
    // palette.
    return {core.headerSize, core.width.value(), core.height.value(), core.planes, core.bitsPerPixel};
}

bool IsSupported(unsigned bits, BmpCoding coding) {
    switch (coding) {
        // Passes 1, 2, 4, 8, 16 and 32. 24 is no power of two and needs its own test.
        case BmpCoding::Rows: return bits == 24 || (bits <= 32 && std::has_single_bit(bits));
        case BmpCoding::Rle8: return bits == 8;
        case BmpCoding::Rle4: return bits == 4;
        case BmpCoding::BitFields: return bits == 16 || bits == 32;
    }
    return false;
}

Palette ReadPalette(const BmpImage& image) {
    const size_t most = size_t{1} << image.info.bitsPerPixel;
    const size_t count = image.info.coloursUsed == 0 ? most : std::min<size_t>(most, image.info.coloursUsed);
    const size_t step = image.info.headerSize == sizeof(BmpCoreHeader) ? 3 : 4;
    const uint64_t offset = image.infoOffset + image.info.headerSize;
    // The palette ends where the data begin, whatever the header claims. With 8 bits, no count
    // given and 64 bytes of room at 4 a colour, 16 colours are read instead of 256, and the other
    // entries stay 0.
    Bytes colours(std::min<uint64_t>(count, (image.dataOffset - offset) / step) * step);
    if (colours.empty()) throw Error(kDamaged, "it has no palette");
    image.file->Read(offset, colours);
    Palette palette{};
    for (size_t i = 0; i < colours.size(); i += step)
        palette[i / step] = GreyOf(colours[i + 2], colours[i + 1], colours[i]);
    return palette;
}

void ReadPlainRows(const BmpImage& image, const RowHandler& handler) {
    FileStream data = image.Data();
    // Rows are padded to whole groups of 4 bytes: 10 pixels of 24 bits are 240 bits, which take 32
    // bytes. The handler gets the padding too, and must be done with the row when it returns,
    // since the next one overwrites it.
    Bytes row(BmpRowBytes(image.size.width(), image.info.bitsPerPixel));
    for (uint32_t y = 0; y < image.size.height(); ++y) {
        data.Read(row);
        handler(row);
    }
}

Page IndexedPage(const BmpImage& image) {
    const bool plain = image.info.coding == BmpCoding::Rows;
    // The run-length decoder gives a whole byte for each index, whatever the depth in the file.
    IndexedRows rows(ReadPalette(image), plain ? image.info.bitsPerPixel.value() : 8, image.size);
    const auto readRows = [=](const RowHandler& handler) mutable {
        const RowHandler convert = [&](ByteView indexes) { handler(rows.Convert(indexes)); };
        if (plain) return ReadPlainRows(image, convert);
        UnpackBmpRows(image.Data(), image.size, image.info.bitsPerPixel, convert);
    };
    return {image.size, {}, rows.pixels(), readRows};
}

Masks MasksOf(const BmpImage& image) {
    // The masks follow the first 40 bytes even when the header is longer, so headerSize would be
    // wrong here.
    if (image.info.coding == BmpCoding::BitFields) return image.file->Read<Masks>(image.infoOffset + sizeof image.info);
    return image.info.bitsPerPixel == 16 ? Masks{0x7C00, 0x03E0, 0x001F} : Masks{0xFF0000, 0x00FF00, 0x0000FF};
}

// One colour's share of a pixel, from 0 to 255.
class Channel {
public:
    // The factor is 255 * 2^32 / mask, rounded up so that a full channel gives 255 and not 254.
    // With mask 0x7C00, the bits 0x4000 give 16384 * 255 / 31744, cut to 131. The mask's position
    // cancels out, and a mask of 0 gives 0.
    explicit Channel(uint32_t mask)
        : mask_(mask), factor_(mask == 0 ? 0 : ((uint64_t{UINT8_MAX} << 32) + mask - 1) / mask) {}
    unsigned Of(uint32_t pixel) const { return (pixel & mask_) * factor_ >> 32; }

private:
    uint32_t mask_;
    uint64_t factor_;
};

Page TrueColourPage(const BmpImage& image) {
    const auto readRows = [image, masks = MasksOf(image)](const RowHandler& handler) {
        const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
        const size_t step = image.info.bitsPerPixel / 8;
        Bytes grey(image.size.width());
        ReadPlainRows(image, [&](ByteView row) {
            for (size_t x = 0; x < grey.size(); ++x) {
                uint32_t pixel = 0;
                // The lowest byte comes first, so the third of 24 bits' three bytes lands under
                // the mask 0xFF0000.
                for (size_t i = 0; i < step; ++i) pixel |= uint32_t{row[x * step + i]} << 8 * i;
                grey[x] = GreyOf(red.Of(pixel), green.Of(pixel), blue.Of(pixel));
            }
            handler(grey);
        });
    };
    return {image.size, {}, Pixels::Grey, readRows};
}

Page OpenPage(const std::shared_ptr<const File>& file, uint64_t begin) {
    const uint64_t infoOffset = begin + sizeof(BmpFileHeader);
    const BmpInfoHeader info = ReadInfo(*file, infoOffset);
    if (!IsSupported(info.bitsPerPixel, info.coding)) {
        throw Error(kUnsupported, "BMP with " + std::to_string(info.bitsPerPixel) + " bits and compression " +
                                      std::to_string(static_cast<uint32_t>(info.coding.value())));
    }
    const uint64_t dataOffset = begin + file->Read<BmpFileHeader>(begin).dataOffset;
    // Also keeps the subtraction in ReadPalette from wrapping round.
    if (dataOffset < infoOffset + info.headerSize) throw Error(kDamaged, "its data begin inside its header");

    // Widened first, because the lowest 32-bit height has no positive counterpart in 32 bits.
    const BmpImage image{file, infoOffset, dataOffset, info, Size(info.width, std::abs(int64_t{info.height}))};
    Page page = info.bitsPerPixel <= 8 ? IndexedPage(image) : TrueColourPage(image);
    // 2835 pixels a metre, for example, are about 72 dpi.
    page.resolution = {WholeDpi(info.pixelsPerMetreAcross * kMetresPerInch),
                       WholeDpi(info.pixelsPerMetreDown * kMetresPerInch)};
    page.bottomUp = info.height > 0;
    return page;
}

}  // namespace

std::optional<ImageFile> OpenBmp(const std::shared_ptr<const File>& file) {
    std::vector<uint64_t> starts;
    // The size in each header leads to the next page. A size of 0 counts as 1, or the search would
    // find the same page again and again.
    for (uint64_t begin = 0; IsBmpAt(*file, begin) && starts.size() <= kMaxPages;) {
        starts.push_back(begin);
        // Many programs leave the size 0.
        begin += std::max<uint32_t>(file->Peek<BmpFileHeader>(begin).fileSize, 1);
    }
    if (starts.empty()) return std::nullopt;
    return ImageFile{FileFormat::Bmp, starts.size(), [=](size_t index) { return OpenPage(file, starts[index]); }};
}

}  // namespace kit
