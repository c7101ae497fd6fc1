/*
 * Keeps the table of converters and finds one by its name. Each takes a page coded in its input
 * compression and returns the bytes of its output compression; fax codes take two steps, since
 * RUN2G3 and RUN2G4 read the run lists that RAS2RUN makes.
 */
#include "platform/kit/converters.h"

#include <algorithm>
#include <array>

#include "formats/pcx.h"
#include "platform/kit/core/ccitt.h"
#include "platform/kit/files/tiff_codec.h"

namespace kit {
namespace {

Bytes RasterToPackBits(const CodedPage& page) { return EncodeStrip(page.data, page.size, compression::kPackBits); }

Bytes RasterToLzw(const CodedPage& page) { return EncodeStrip(page.data, page.size, compression::kLzw); }

Bytes RasterToPcx(const CodedPage& page) {
    Bytes packed;
    // The copy below never reaches the byte that evens out the row, so it stays white: 17 pixels
    // fill 3 of 4 bytes.
    Bytes row(PcxRowBytes(page.size), page.WhiteByte());
    for (uint32_t y = 0; y < page.size.height(); ++y) {
        const ByteView pixels = page.RasterRow(y);
        std::copy(pixels.begin(), pixels.end(), row.begin());
        formats::PackPcxRow(packed, row);
    }
    return packed;
}

using namespace compression;

constexpr std::array kConverters{
    Converter{"PCXCOMPN", kNone, kPcx, RasterToPcx}, Converter{"PACKBITS", kNone, kPackBits, RasterToPackBits},
    Converter{"RAS2LZW", kNone, kLzw, RasterToLzw},  Converter{"RAS2RUN", kNone, kRunLists, RasterToRuns},
    Converter{"RUN2G3", kRunLists, kT4, RunsToT4},   Converter{"RUN2G4", kRunLists, kT6, RunsToT6},
};

}  // namespace

// The match is exact, case included. The reference is to a static table and stays valid.
const Converter& ConverterNamed(std::string_view name) {
    for (const Converter& converter : kConverters) {
        if (converter.name == name) return converter;
    }
    throw Error(kUnknownDriver);
}

}  // namespace kit
