#include "platform/kit/files/tiff_reader.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/kit/core/bitmap.h"
#include "platform/kit/core/palette.h"
#include "platform/kit/core/status.h"
#include "platform/kit/files/tiff_handle.h"

namespace kit {
namespace {

constexpr double kCentimetresPerInch = 2.54;
// libtiff converts a strip or a row of tiles at a time, at four bytes a pixel.
constexpr size_t kMaxBandPixels = 64'000'000;

class TiffFile : public TiffHandle {
public:
    // Not mapped ("m"), so that memory does not grow with the file.
    explicit TiffFile(const File& file)
        : TiffHandle([&](auto* options) { return TIFFOpenExt(file.hostPath().c_str(), "rm", options); }, kDamaged) {}

    // A link that leads to no directory still promises a page. It is counted, so that it fails and is not just lost.
    size_t CountPages() {
        ForgetComplaint();
        const size_t whole = TIFFNumberOfDirectories(get());
        return std::max<size_t>(whole + (complained() ? 1 : 0), 1);
    }

    // Going to a page by its number walks all pages before it; going to the next one does not.
    void GoToPage(size_t index) {
        const std::optional<size_t> from = std::exchange(current_, std::nullopt);
        ForgetComplaint();
        if (from != index) {
            TakeLostTag();
            if ((from == index - 1 ? TIFFReadDirectory(get()) : TIFFSetDirectory(get(), index)) == 0) Fail();
        }
        if (TakeLostTag()) throw Error(kCutOff, "its palette or its resolution is missing");
        current_ = index;
        ForgetComplaint();
    }

    void Check(bool decoded) const {
        if (!decoded || complained()) Fail();
    }

private:
    std::optional<size_t> current_ = 0;
};

bool HasSignature(const File& file) {
    constexpr uint8_t kClassic = 42, kBig = 43;
    using Start = std::array<uint8_t, 4>;
    const auto start = file.Peek<Start>(0);
    const auto is = [&](uint8_t version) {
        return start == Start{'I', 'I', version, 0} || start == Start{'M', 'M', 0, version};
    };
    return is(kClassic) || is(kBig);
}

Resolution ResolutionOf(const TiffFile& tiff) {
    const auto unit = tiff.Field<uint16_t>(TIFFTAG_RESOLUTIONUNIT);
    if (unit == RESUNIT_NONE) return {};
    const double factor = unit == RESUNIT_CENTIMETER ? kCentimetresPerInch : 1;
    return {WholeDpi(tiff.Field<float>(TIFFTAG_XRESOLUTION) * factor),
            WholeDpi(tiff.Field<float>(TIFFTAG_YRESOLUTION) * factor)};
}

bool IsBilevelInStrips(const TiffFile& tiff) {
    return tiff.Field<uint16_t>(TIFFTAG_BITSPERSAMPLE) == 1 && tiff.Field<uint16_t>(TIFFTAG_SAMPLESPERPIXEL) == 1 &&
           tiff.Field<uint16_t>(TIFFTAG_PHOTOMETRIC) <= PHOTOMETRIC_MINISBLACK && TIFFIsTiled(tiff.get()) == 0;
}

void ReadBilevelRows(const TiffFile& tiff, Size size, const RowHandler& handler) {
    const bool blackIsZero = tiff.Field<uint16_t>(TIFFTAG_PHOTOMETRIC) == PHOTOMETRIC_MINISBLACK;
    Bytes row(size.rowBytes());
    for (uint32_t y = 0; y < size.height(); ++y) {
        tiff.Check(TIFFReadScanline(tiff.get(), row.data(), y, 0) > 0);
        if (blackIsZero) Invert(row);
        handler(row);
    }
}

uint32_t BandHeightOf(const TiffFile& tiff, Size size) {
    const bool tiled = TIFFIsTiled(tiff.get()) != 0;
    const auto rows = tiff.Field<uint32_t>(tiled ? TIFFTAG_TILELENGTH : TIFFTAG_ROWSPERSTRIP);
    const uint32_t band = std::clamp<uint32_t>(rows, 1, size.height());
    const uint64_t tilePixels = tiled ? uint64_t{tiff.Field<uint32_t>(TIFFTAG_TILEWIDTH)} * rows : 0;
    if (std::max<uint64_t>(size.width() * band, tilePixels) > kMaxBandPixels) {
        throw Error(kTooLarge, "one strip or tile has more than " + std::to_string(kMaxBandPixels) + " pixels");
    }
    return band;
}

// libtiff has multiplied the colours by their alpha, so what shows through is the white of the paper.
uint8_t GreyOnPaper(uint32_t rgba) {
    const unsigned paper = UINT8_MAX - TIFFGetA(rgba);
    return std::min<unsigned>(GreyOf(TIFFGetR(rgba), TIFFGetG(rgba), TIFFGetB(rgba)) + paper, UINT8_MAX);
}

// libtiff 4.5 refuses an uncompressed tile unless its read buffer has exactly the tile's size, and it rounds up the
// size of any buffer of its own. So it is lent one, for as long as this object lives.
class ExactTileBuffer {
public:
    explicit ExactTileBuffer(const TiffFile& tiff) : tiff_(tiff.get()) {
        if (TIFFIsTiled(tiff_) == 0 || tiff.Field<uint16_t>(TIFFTAG_COMPRESSION) != COMPRESSION_NONE) return;
        const tmsize_t size = TIFFTileSize(tiff_);
        if (size > kLargestAllocation) throw Error(kTooLarge, "one tile has " + std::to_string(size) + " bytes");
        buffer_.reset(new uint8_t[size]);
        TIFFReadBufferSetup(tiff_, buffer_.get(), size);
    }
    ~ExactTileBuffer() {
        if (buffer_) TIFFReadBufferSetup(tiff_, nullptr, 1);
    }

private:
    TIFF* tiff_;
    std::unique_ptr<uint8_t[]> buffer_;
};

// Any other layout and colour space, through libtiff's own conversion to RGBA.
void ReadGreyRows(const TiffFile& tiff, Size size, const RowHandler& handler) {
    constexpr size_t kReasonBytes = 1024;
    const uint32_t bandHeight = BandHeightOf(tiff, size);
    std::array<char, kReasonBytes> reason{};
    TIFFRGBAImage image{};
    if (TIFFRGBAImageBegin(&image, tiff.get(), 1, reason.data()) == 0) throw Error(kUnsupported, reason.data());
    const std::unique_ptr<TIFFRGBAImage, void (*)(TIFFRGBAImage*)> end(&image, TIFFRGBAImageEnd);
    image.req_orientation = image.orientation;
    const ExactTileBuffer tileBuffer(tiff);

    // Left untouched, so that a header's claims cost no memory before there are data to back them.
    const std::unique_ptr<uint32_t[]> band(new uint32_t[size.width() * bandHeight]);
    Bytes grey(size.width());
    for (uint32_t y = 0; y < size.height(); ++y) {
        if (y % bandHeight == 0) {
            image.row_offset = static_cast<int>(y);
            tiff.Check(TIFFRGBAImageGet(&image, band.get(), size.width(), std::min(bandHeight, size.height() - y)) !=
                       0);
        }
        const uint32_t* row = &band[y % bandHeight * size.width()];
        std::transform(row, row + size.width(), grey.begin(), GreyOnPaper);
        handler(grey);
    }
}

Page OpenPage(const std::shared_ptr<TiffFile>& tiff, size_t index) {
    tiff->GoToPage(index);
    const Size size(tiff->Field<uint32_t>(TIFFTAG_IMAGEWIDTH), tiff->Field<uint32_t>(TIFFTAG_IMAGELENGTH));
    const bool bilevel = IsBilevelInStrips(*tiff);
    const auto readRows = [=](const RowHandler& handler) {
        tiff->GoToPage(index);
        (bilevel ? ReadBilevelRows : ReadGreyRows)(*tiff, size, handler);
    };
    return {size, ResolutionOf(*tiff), bilevel ? Pixels::Bilevel : Pixels::Grey, readRows};
}

}  // namespace

std::optional<ImageFile> OpenTiff(const std::shared_ptr<const File>& file) {
    if (!HasSignature(*file)) return std::nullopt;
    const auto tiff = std::make_shared<TiffFile>(*file);
    return ImageFile{FileFormat::Tiff, tiff->CountPages(), [tiff](size_t index) { return OpenPage(tiff, index); }};
}

}  // namespace kit
