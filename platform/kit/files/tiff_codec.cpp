/*
 * Codes a one-bit raster by letting libtiff write a TIFF of one strip into a byte array, then cuts
 * the coded strip out of that array. libtiff reaches the array through the callbacks, which get
 * the MemoryFile back as their handle and share its write position.
 */
#include "platform/kit/files/tiff_codec.h"

#include <algorithm>

#include "platform/kit/core/status.h"
#include "platform/kit/files/tiff_handle.h"

namespace kit {
namespace {

// libtiff codes only into a file, so it gets one that lies in memory.
struct MemoryFile {
    static MemoryFile& Of(thandle_t handle) { return *static_cast<MemoryFile*>(handle); }

    static tmsize_t Read(thandle_t, void*, tmsize_t) { return 0; }
    static int Close(thandle_t) { return 0; }
    static toff_t Length(thandle_t handle) { return Of(handle).bytes.size(); }

    static tmsize_t Write(thandle_t handle, void* data, tmsize_t count) {
        MemoryFile& file = Of(handle);
        const size_t end = file.position + count;
        // A failed allocation must not leave as an exception through libtiff's C code, so it
        // becomes -1, a failed write. The maximum keeps the tail when earlier bytes are rewritten:
        // 4 bytes at position 4 of 100 leave 100, while 10 bytes at 96 make 106.
        if (Attempt([&] { file.bytes.resize(std::max(file.bytes.size(), end)); }) != 0) return -1;
        std::copy_n(static_cast<const uint8_t*>(data), count, file.bytes.data() + file.position);
        file.position = end;
        return count;
    }

    // A position past the end is accepted here, since the array grows only in Write.
    static toff_t Seek(thandle_t handle, toff_t offset, int origin) {
        MemoryFile& file = Of(handle);
        file.position = offset + (origin == SEEK_END ? file.bytes.size() : origin == SEEK_CUR ? file.position : 0);
        return file.position;
    }

    TIFF* Open(TIFFOpenOptions* options) {
        return TIFFClientOpenExt("memory", "w", this, Read, Write, Seek, Close, Length, nullptr, nullptr, options);
    }

    Bytes bytes;
    size_t position = 0;
};

}  // namespace

Bytes EncodeStrip(Bytes raster, Size size, int32_t compression) {
    // Declared before the handle, so that it is destroyed after it: closing the TIFF still writes
    // through the callbacks.
    MemoryFile file;
    const TiffHandle handle([&](TIFFOpenOptions* options) { return file.Open(options); }, kCannotWrite);
    TIFF* const tiff = handle.get();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, size.width());
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, size.height());
    // All rows go into one strip, so strip 0 is the whole image.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, size.height());
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    if (TIFFWriteEncodedStrip(tiff, 0, raster.data(), std::ssize(raster)) < 0) handle.Fail();

    // Taken only after the strip is written, because growing the array can move it.
    const uint8_t* const strip = file.bytes.data() + TIFFGetStrileOffset(tiff, 0);
    return {strip, strip + TIFFGetStrileByteCount(tiff, 0)};
}

}  // namespace kit
