// The targets, on a page of dense text: coding takes no longer than libtiff's, and decoding with its PCX packing at
// most 1.5 times as long as libtiff's decoding.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "driver/brooktrout/t4_decoder.h"
#include "driver/brooktrout/t4_encoder.h"
#include "driver/core/page/pcx_lines.h"
#include "tests/support/scratch.h"
#include "tests/support/shell.h"
#include "tests/t4_reference/t4_reference.h"

namespace {

using namespace driver;
using namespace driver::brooktrout;

constexpr size_t kRows = 2178;
// The size of the one strip that the libtiff benchmarks write and read.
constexpr tmsize_t kPageBytes = kRows * kScanlineBytes;

/// Print from edge to edge and from top to bottom, about 130 characters by 70 lines.
support::Scanlines& DenseText() {
    // Rendered once, at the first call, and then shared by all the benchmarks, so they work on the
    // same pixels.
    static support::Scanlines page = [] {
        const std::string sentence =
            "The quarterly figures are attached, and we would be glad of your comments by Friday. ";
        const std::string prose = sentence + sentence + sentence + sentence;
        std::string text;
        for (size_t line = 0; line < 100; ++line) text += prose.substr(line * 7 % sentence.size(), 200) + "\n";
        const support::ScratchDirectory directory;
        const std::string image = support::OutputOf("pbmtext -nomargins < " + directory.Write("text", text) +
                                                    " | pamenlarge 2 | pamcut 0 0 1728 " + std::to_string(kRows));
        // Taking the bytes from the end skips the image's header without parsing it.
        const ByteView pixels = TextBytes(image).last(kPageBytes);
        support::Scanlines rows(kRows);
        for (size_t row = 0; row < kRows; ++row) rows[row] = RecordAt<Scanline>(pixels, row * kScanlineBytes);
        return rows;
    }();
    return page;
}

void Code(benchmark::State& state) {
    std::array<uint8_t, kRoomForAnyT4Line> line;
    Bytes coded;
    // Renders the page before the timing starts.
    DenseText();
    for ([[maybe_unused]] auto round : state) {
        coded.clear();
        for (const Scanline& row : DenseText()) {
            // Codes one row a call, each into the same line buffer, and then gathers the bytes in
            // `coded`.
            const size_t size = EncodeT4Lines(line, {.lsbFirst = true, .alignedEol = true}, 0, {&row, 1});
            Append(coded, ByteView(line).first(size));
        }
        // Keeps the compiler from dropping work whose result is not used.
        benchmark::DoNotOptimize(coded.data());
    }
}
BENCHMARK(Code)->Unit(benchmark::kMicrosecond);

void CodeWithLibtiff(benchmark::State& state) {
    // Writing to the null device keeps the disk out of the time.
    const support::Tiff tiff = support::CreateT4Tiff("/dev/null", kRows);
    for ([[maybe_unused]] auto round : state) {
        // Each round writes strip 0 anew from the whole page; libtiff returns -1 on failure.
        if (TIFFWriteEncodedStrip(tiff.get(), 0, DenseText().data(), kPageBytes) < 0) state.SkipWithError("failed");
    }
}
BENCHMARK(CodeWithLibtiff)->Unit(benchmark::kMicrosecond);

void DecodeAndPack(benchmark::State& state) {
    const Bytes coded = support::CodeWithLibtiff(DenseText());
    Bytes packed;
    for ([[maybe_unused]] auto round : state) {
        // A fresh decoder for each round, but one for all its blocks, because a row can begin in
        // one block and end in the next.
        T4Decoder decoder;
        for (size_t start = 0; start < coded.size(); start += kBlockSize) {
            // The last block may be shorter than `kBlockSize`.
            ByteView block = ByteView(coded).subspan(start, std::min(kBlockSize, coded.size() - start));
            // Each success yields one row and leaves the rest of the block in `block`. A failure
            // means that the block is used up and the next is needed.
            while (decoder.DecodeToEol(block)) {
                const Scanline row = decoder.TakeLine();
                packed.clear();
                PackPcxLines(packed, {&row, 1});
                benchmark::DoNotOptimize(packed.data());
            }
        }
    }
}
BENCHMARK(DecodeAndPack)->Unit(benchmark::kMicrosecond);

void DecodeWithLibtiff(benchmark::State& state) {
    const support::ScratchDirectory directory;
    const std::string path = directory.PathOf("page.tif");
    // The temporary handle is gone at the end of this statement, so the file is finished before it
    // is opened for reading.
    TIFFWriteEncodedStrip(support::CreateT4Tiff(path, kRows).get(), 0, DenseText().data(), kPageBytes);
    const support::Tiff tiff = support::OpenTiff(path);
    support::Scanlines rows(kRows);
    for ([[maybe_unused]] auto round : state) {
        if (TIFFReadEncodedStrip(tiff.get(), 0, rows.data(), kPageBytes) < 0) state.SkipWithError("failed");
    }
}
BENCHMARK(DecodeWithLibtiff)->Unit(benchmark::kMicrosecond);

}  // namespace
