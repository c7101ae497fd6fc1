/*
 * Passes scanlines through libtiff by way of a temporary one-strip TIFF file. Coding writes
 * scanlines and reads back the raw strip, and decoding writes a raw strip and reads back
 * scanlines. In both, the written file must be closed before it is opened again, and Require turns
 * a failed call into an exception.
 */
#include "tests/t4_reference/t4_reference.h"

#include <stdexcept>

#include "tests/support/scratch.h"

namespace support {
namespace {

using namespace formats;

void Require(bool succeeded) {
    if (!succeeded) throw std::runtime_error("libtiff failed");
}

Tiff Open(const std::string& path, const char* mode) {
    Tiff tiff(TIFFOpen(path.c_str(), mode), TIFFClose);
    Require(tiff != nullptr);
    return tiff;
}

}  // namespace

Scanlines EveryRunLength() {
    // One line for each count of white pixels from 0 to all of them, with the rest black. With 10
    // white, byte 1 becomes 0x3F and the bytes after it 0xFF.
    Scanlines lines(kScanlinePixels + 1);
    for (size_t white = 0; white < lines.size(); ++white) {
        for (size_t pixel = white; pixel < kScanlinePixels; ++pixel) lines[white][pixel / 8] |= 0x80 >> pixel % 8;
    }
    return lines;
}

Tiff CreateT4Tiff(const std::string& path, size_t rows) {
    // The l makes libtiff store the file's numbers little-endian on any host. The order of bits
    // comes from the FILLORDER tag.
    Tiff tiff = Open(path, "wl");
    const std::pair<uint32_t, uint32_t> fields[] = {
        {TIFFTAG_IMAGEWIDTH, kScanlinePixels},
        {TIFFTAG_IMAGELENGTH, rows},
        {TIFFTAG_ROWSPERSTRIP, rows},
        {TIFFTAG_BITSPERSAMPLE, 1},
        {TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX3},
        {TIFFTAG_FILLORDER, FILLORDER_LSB2MSB},
        {TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE},
    };
    for (const auto& [tag, value] : fields) Require(TIFFSetField(tiff.get(), tag, value) == 1);
    return tiff;
}

Tiff OpenTiff(const std::string& path) { return Open(path, "r"); }

Bytes CodeWithLibtiff(Scanlines lines) {
    const ScratchDirectory directory;
    const std::string path = directory.PathOf("page.tif");
    const tmsize_t size = std::ssize(lines) * tmsize_t{kScanlineBytes};
    // The temporary Tiff is closed at the end of this statement, which completes the file before
    // OpenTiff reads it.
    Require(TIFFWriteEncodedStrip(CreateT4Tiff(path, lines.size()).get(), 0, lines.data(), size) == size);
    const Tiff tiff = OpenTiff(path);
    Bytes coded(TIFFRawStripSize(tiff.get(), 0));
    // The raw read returns the strip as it is stored, without decoding it.
    Require(TIFFReadRawStrip(tiff.get(), 0, coded.data(), std::ssize(coded)) == std::ssize(coded));
    return coded;
}

Scanlines DecodeWithLibtiff(Bytes coded, size_t rows) {
    const ScratchDirectory directory;
    const std::string path = directory.PathOf("page.tif");
    Require(TIFFWriteRawStrip(CreateT4Tiff(path, rows).get(), 0, coded.data(), std::ssize(coded)) > 0);
    Scanlines lines(rows);
    const tmsize_t size = std::ssize(lines) * tmsize_t{kScanlineBytes};
    // A strip that decodes to fewer bytes than the asked rows need fails here.
    Require(TIFFReadEncodedStrip(OpenTiff(path).get(), 0, lines.data(), size) == size);
    return lines;
}

}  // namespace support
