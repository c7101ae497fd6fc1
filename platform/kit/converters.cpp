#include "platform/kit/converters.h"

#include <algorithm>
#include <array>

#include "formats/little_endian.h"
#include "formats/pcx.h"
#include "platform/kit/core/bitmap.h"
#include "platform/kit/core/run_row.h"
#include "platform/kit/files/tiff_codec.h"

namespace kit {
namespace {

// Run lists hold for each row the number of its runs of 1 bits, and then where each of them begins and ends.
using RunWord = formats::Le<uint16_t>;

Bytes RasterToRuns(CodedPage& page, int32_t) {
    Bytes runs;
    RunRow row(page.size.width());
    std::vector<RunWord> words;
    for (uint32_t y = 0; y < page.size.height(); ++y) {
        row.Clear();
        row.Merge(page.RasterRow(y));
        const auto edges = row.Edges();
        words.assign(1, edges.size() / 2);
        words.insert(words.end(), edges.begin(), edges.end());
        formats::Append(runs, {reinterpret_cast<const uint8_t*>(words.data()), words.size() * sizeof(RunWord)});
    }
    return runs;
}

// libtiff's coders start from pixels.
Bytes RunsToCcitt(CodedPage& page, int32_t output) {
    const uint8_t* word = page.data.data();
    const auto next = [&word] {
        word += sizeof(RunWord);
        return formats::MakeWord(word[-1], word[-2]);
    };
    Bitmap bitmap(page.size);
    RunRow row(page.size.width());
    for (uint32_t y = 0; y < page.size.height(); ++y) {
        row.Clear();
        for (uint16_t runs = next(); runs > 0; --runs) {
            const uint16_t begin = next();
            row.Paint(begin, next());
        }
        bitmap.SetRow(y, row.pixels());
    }
    return EncodeStrip(std::move(bitmap.bits), page.size, output);
}

Bytes RasterToStrip(CodedPage& page, int32_t output) { return EncodeStrip(std::move(page.data), page.size, output); }

Bytes RasterToPcx(CodedPage& page, int32_t) {
    Bytes packed;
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
    Converter{"PCXCOMPN", kNone, kPcx, RasterToPcx},  Converter{"PACKBITS", kNone, kPackBits, RasterToStrip},
    Converter{"RAS2LZW", kNone, kLzw, RasterToStrip}, Converter{"RAS2RUN", kNone, kRunLists, RasterToRuns},
    Converter{"RUN2G3", kRunLists, kT4, RunsToCcitt}, Converter{"RUN2G4", kRunLists, kT6, RunsToCcitt},
};

}  // namespace

const Converter& ConverterNamed(std::string_view name) {
    for (const Converter& converter : kConverters) {
        if (converter.name == name) return converter;
    }
    throw Error(kUnknownDriver);
}

}  // namespace kit
