/*
 * Holds the table of conversion steps from which chains are built. Each entry pairs the tag values
 * that a step accepts with those that its result has, so a chain is a row of entries in which each
 * result suits the next input. BuildRegistry fills the table once and FreeRegistry empties it,
 * after which it can be built again. The table and the compression switch are shared by the whole
 * process, and nothing here locks them.
 */
#include "imaging/autopipe/registry.h"

#include <initializer_list>

#include "platform/kit/core/tags.h"
#include "platform/windows/profile.h"

namespace imaging {
namespace {

using namespace kit::compression;
using namespace kit::tag;
using kit::FileFormat;

// Being empty means not built. A search keeps pointers to the entries, so the list must not be
// freed while one runs.
std::forward_list<PIPEDRIVER> registry;
// False until a build reads the key, and never set back to false, not even by FreeRegistry.
bool noCompress = false;

struct Change {
    uint16_t tag;
    int32_t input;
    int32_t output;
};

// Splits each change into both lists, which keeps their tags in step. The name is not copied, so
// it must outlive the registry, as a string literal does.
void REGISTERPIPEDRIVER(std::string_view name, std::initializer_list<Change> changes) {
    PIPEDRIVER driver{name};
    for (const Change& change : changes) {
        driver.input.push_back({change.tag, change.input});
        driver.output.push_back({change.tag, change.output});
    }
    registry.push_front(std::move(driver));
}

constexpr Change Codes(int32_t input, int32_t output) { return {kCompression, input, output}; }
// Demands a value and also writes it to the result, so data that did not list the tag have a
// definite value afterwards.
constexpr Change Keeps(uint16_t tag, int32_t value) { return {tag, value, value}; }
constexpr Change Takes(int32_t compression) { return Keeps(kCompression, compression); }
// Asks for data not yet packaged, so a second packaging step cannot follow the first.
constexpr Change Packs(FileFormat format, int32_t compression) {
    return {kPackaging, kit::kNotPackaged, kit::FileFormatValue(format, compression)};
}

// TAGANY lets any earlier value in, and the result is marked with 1.
constexpr Change kConverts{kConverted, TAGANY, 1};
// Turns away data that list the tag with another value. Data without the tag pass, as a missing
// tag agrees with everything.
constexpr Change kNeedsConverted = Keeps(kConverted, 1);
// A source of half vertical resolution is described with 1 here, so it has to go through DOUBLE
// first.
constexpr Change kNeedsFullHeight = Keeps(kDoubleLines, 0);

// The order decides which of several chains a search finds.
void RegisterAll() {
    REGISTERPIPEDRIVER("RAS2JPG", {Codes(kNone, kJpeg), kConverts});
    REGISTERPIPEDRIVER("PACKBITS", {Codes(kNone, kPackBits), kConverts});
    // An entry has one value for each tag, so a driver that handles several cases is registered
    // once for each. PCXCOMP swaps the photometric value while it codes; PCXCOMPN keeps it.
    REGISTERPIPEDRIVER("PCXCOMP", {Codes(kNone, kPcx), {kPhotometric, 0, 1}, kConverts});
    REGISTERPIPEDRIVER("PCXCOMP", {Codes(kNone, kPcx), {kPhotometric, 1, 0}, kConverts});
    REGISTERPIPEDRIVER("PCXCOMPN", {Codes(kNone, kPcx), Keeps(kPhotometric, 0), kConverts});
    REGISTERPIPEDRIVER("PCXCOMPN", {Codes(kNone, kPcx), Keeps(kPhotometric, 1), kConverts});
    REGISTERPIPEDRIVER("PCXCOMPN", {Codes(kNone, kPcx), Keeps(kPhotometric, 2), kConverts});
    REGISTERPIPEDRIVER("PCXCOMPN", {Codes(kNone, kPcx), Keeps(kPhotometric, 3), kConverts});
    REGISTERPIPEDRIVER("BMPCOMP", {Codes(kNone, kBmpRunLength), kConverts});
    // Raster data reach the fax codes only through run lists, and only with one bit and one
    // sample: RAS2RUN, then RUN2G4 for T.6.
    REGISTERPIPEDRIVER("RAS2RUN",
                       {Codes(kNone, kRunLists), Keeps(kBitsPerSample, 1), Keeps(kSamplesPerPixel, 1), kConverts});
    REGISTERPIPEDRIVER("RUN2G4", {Codes(kRunLists, kT6), kConverts});
    REGISTERPIPEDRIVER("RUN2G3", {Codes(kRunLists, kT4), kConverts});
    REGISTERPIPEDRIVER("RUN2G3M", {Codes(kRunLists, kHuffman), kConverts});
    REGISTERPIPEDRIVER("RAS2LZW", {Codes(kNone, kLzw), kConverts});
    REGISTERPIPEDRIVER("RAS2GIF", {Codes(kNone, kGif), kConverts});

    // Marks the data as not rasterized, while RUN2RAS sets 1. From T.4 to T.6, G32RUN and RUN2G4
    // leave 0, so a wanted list can tell the two routes apart.
    REGISTERPIPEDRIVER("G42RUN", {Codes(kT6, kRunLists), {kRasterized, TAGANY, 0}});
    REGISTERPIPEDRIVER("G32RUN", {Codes(kT4, kRunLists), {kRasterized, TAGANY, 0}});
    REGISTERPIPEDRIVER("G32RUN", {Codes(kHuffman, kRunLists), {kRasterized, TAGANY, 0}});
    REGISTERPIPEDRIVER("RUN2RAS", {Codes(kRunLists, kNone), {kRasterized, TAGANY, 1}, kConverts});
    REGISTERPIPEDRIVER("PCX2RAS", {Codes(kPcx, kNone), kConverts});
    REGISTERPIPEDRIVER("PACK2RAS", {Codes(kPackBits, kNone), kConverts});
    REGISTERPIPEDRIVER("BMP2RAS",
                       {Codes(kBmpRunLength, kNone), Keeps(kBitsPerSample, 4), Keeps(kSamplesPerPixel, 1), kConverts});
    REGISTERPIPEDRIVER("BMP2RAS",
                       {Codes(kBmpRunLength, kNone), Keeps(kBitsPerSample, 8), Keeps(kSamplesPerPixel, 1), kConverts});
    REGISTERPIPEDRIVER("BMP2RAS", {Codes(kBmpRows, kNone), kConverts});
    REGISTERPIPEDRIVER("LZW2RAS", {Codes(kLzw, kNone), kConverts});
    REGISTERPIPEDRIVER("GIF2RAS", {Codes(kGif, kNone), kConverts});

    // The packaging value includes the compression, hence one entry for each pair. T.4 data with
    // doubled lines due can become PDA with T.6 by G32RUN, RUN2RAS, DOUBLE, RAS2RUN, RUN2G4 and
    // PDAPACK.
    REGISTERPIPEDRIVER("TIFFPACK", {Takes(kT4), Packs(FileFormat::Tiff, kT4), kNeedsConverted});
    REGISTERPIPEDRIVER("TIFFPACK", {Takes(kT6), Packs(FileFormat::Tiff, kT6), kNeedsConverted});
    REGISTERPIPEDRIVER("TIFFPACK", {Takes(kHuffman), Packs(FileFormat::Tiff, kHuffman), kNeedsConverted});
    REGISTERPIPEDRIVER("TIFFPACK", {Takes(kPackBits), Packs(FileFormat::Tiff, kPackBits), kNeedsConverted});
    REGISTERPIPEDRIVER("TIFFPACK", {Takes(kNone), Packs(FileFormat::Tiff, kNone)});
    REGISTERPIPEDRIVER("TIFFPACK", {Takes(kLzw), Packs(FileFormat::Tiff, kLzw), kNeedsConverted});
    REGISTERPIPEDRIVER("PDAPACK", {Takes(kNone), Packs(FileFormat::Pda, kNone), kNeedsFullHeight});
    REGISTERPIPEDRIVER("PDAPACK", {Takes(kT4), Packs(FileFormat::Pda, kT4), kNeedsFullHeight, kNeedsConverted});
    REGISTERPIPEDRIVER("PDAPACK", {Takes(kT6), Packs(FileFormat::Pda, kT6), kNeedsFullHeight, kNeedsConverted});
    REGISTERPIPEDRIVER("PCXPACK", {Takes(kPcx), Packs(FileFormat::Pcx, kPcx), kNeedsConverted});
    REGISTERPIPEDRIVER("DCXPACK", {Takes(kPcx), Packs(FileFormat::Dcx, kPcx), kNeedsConverted});
    REGISTERPIPEDRIVER("PIXFGIF", {Takes(kGif), Packs(FileFormat::Gif, kGif), kNeedsConverted});
    REGISTERPIPEDRIVER("PICTPACK", {Takes(kNone), Packs(FileFormat::Pict, kNone), kNeedsConverted});

    // These three work on uncompressed data alone, so coded data must be decoded before them.
    REGISTERPIPEDRIVER("PIXINV", {{kPhotometric, 0, 1}, Takes(kNone)});
    REGISTERPIPEDRIVER("DOUBLE", {Takes(kNone), {kDoubleLines, 1, 0}});
    REGISTERPIPEDRIVER("PAD16", {Takes(kNone), {kWidthOf16, 0, 1}});
}

}  // namespace

int16_t BuildRegistry() {
    if (!registry.empty()) return 0;
    try {
        if (win::GetPrivateProfileInt("Scanner", "NoCompress", 0, "setscan.ini") != 0) noCompress = true;
        RegisterAll();
        return 0;
    } catch (const std::bad_alloc&) {
        // A table filled in part would pass for a complete one at the next call, so it is emptied.
        FreeRegistry();
        return kit::kNoMemory;
    }
}

void FreeRegistry() { registry.clear(); }

const std::forward_list<PIPEDRIVER>& Registry() { return registry; }

bool NoCompress() { return noCompress; }

}  // namespace imaging
