/*
 * Measures two conversions of scanned TIFF files against libtiff decoding the same pages. `Scan`
 * builds each input once with command-line tools in a shared scratch directory, and `Measure` runs
 * the conversion and the reference in turn. The counters give the time a page, the ratio of the
 * two and the peak of memory.
 */
#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <ctime>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "imaging/glenrow.h"
#include "tests/support/scratch.h"
#include "tests/support/shell.h"

namespace {

const support::ScratchDirectory& Directory() {
    // Made at first use and kept until the process ends, because the cached paths of `Scan` point
    // into it.
    static const support::ScratchDirectory directory;
    return directory;
}

// A letter of words that are not alike, since rows that repeat cost a decoder next to nothing.
std::string Prose() {
    // The default seed makes the same text in every run, so that results can be compared.
    std::minstd_rand random;
    std::string text;
    for (int line = 0; line < 30; ++line, text += '\n') {
        for (int column = 0; column < 75; ++column) {
            text += random() % 6 == 0 ? ' ' : static_cast<char>('a' + random() % 26);
        }
    }
    return text;
}

// A T.6 file of letter-size pages of text at 300 dpi.
const std::string& Scan(int64_t pages) {
    static std::map<int64_t, std::string> made;
    // An empty path marks a page count whose file has not been made yet. The reference stays
    // valid, as a map does not move its elements.
    std::string& path = made[pages];
    if (!path.empty()) return path;

    const std::string inDirectory = "cd " + Directory().path() + " && ";
    // One page serves every page count, so the slow rendering runs once.
    if (!Directory().Has("PAGE.TIF")) {
        Directory().Write("PROSE", Prose());
        support::OutputOf(inDirectory +
                          "pbmtext < PROSE | pbmpscale 4 | pnmpad -white -width 2550 -height 3300 | "
                          "pamtotiff -g4 -rowsperstrip 3300 -xresolution 300 -yresolution 300 > PAGE.TIF");
    }
    path = Directory().PathOf(std::to_string(pages) + ".TIF");
    // For 20 pages, `yes` and `head` yield the name PAGE.TIF 20 times, and `tiffcp` joins the
    // copies into one file.
    support::OutputOf(inDirectory + "tiffcp $(yes PAGE.TIF | head -" + std::to_string(pages) + ") " + path);
    return path;
}

void DecodeWithLibtiff(const std::string& path) {
    // The "m" turns off memory mapping, so libtiff reads the file into buffers.
    TIFF* tiff = TIFFOpen(path.c_str(), "rm");
    std::vector<uint8_t> strip(TIFFStripSize(tiff));
    do {
        // Strip 0 is the whole page, since the scan has 3300 rows and 3300 rows to a strip. All
        // pages are alike, so the buffer sized for the first fits the rest.
        TIFFReadEncodedStrip(tiff, 0, strip.data(), -1);
    } while (TIFFReadDirectory(tiff) != 0);
    TIFFClose(tiff);
}

template <typename Work>
double CpuMilliseconds(Work work) {
    const std::clock_t start = std::clock();
    work();
    return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// On Linux, writing 5 here resets the peak resident size to the current size, which
// `PeakMegabytes` later reads as VmHWM.
void ForgetPeakMemory() { std::ofstream("/proc/self/clear_refs") << 5; }

double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    double kilobytes = 0;
    for (std::string word; status >> word;) {
        if (word == "VmHWM:") status >> kilobytes;
    }
    return kilobytes / 1024;
}

// Times the conversion, and beside it libtiff decoding the same scan. The memory is that of the whole process.
template <typename Conversion>
void Measure(benchmark::State& state, Conversion convert) {
    const std::string& input = Scan(state.range(0));
    const std::string output = Directory().PathOf("OUT");
    double own = 0;
    double reference = 0;
    // Comes after `Scan`, so that making the input does not count towards the peak.
    ForgetPeakMemory();
    IMAGESTARTUP();
    for ([[maybe_unused]] const auto round : state) {
        own += CpuMilliseconds([&] {
            if (convert(input.c_str(), output.c_str()) != 0) state.SkipWithError("the conversion failed");
        });
        // The reference is left out of the benchmark's time and kept in its own sum.
        state.PauseTiming();
        reference += CpuMilliseconds([&] { DecodeWithLibtiff(input); });
        state.ResumeTiming();
    }
    IMAGECLEANUP();

    // With 20 pages and 5 rounds this is 100, so 250 ms in `own` become 2.5 ms a page.
    const auto pages = static_cast<double>(state.range(0) * state.iterations());
    state.counters["ms_a_page"] = own / pages;
    state.counters["libtiff_ms_a_page"] = reference / pages;
    state.counters["ratio"] = own / reference;
    state.counters["peak_mb"] = PeakMegabytes();
}

void FaxableDcx(benchmark::State& state) {
    Measure(state,
            [](const char* input, const char* output) { return CREATEFAXABLEDCX(input, output, 0, 0, 85, 110); });
}

void T4Tiff(benchmark::State& state) {
    Measure(state, [](const char* input, const char* output) {
        int16_t pages = 0;
        return CONVERTFILE(input, output, imaging::kTiff, imaging::kTiffT4, &pages, 1);
    });
}

// Three lengths of the same page show whether the time a page or the memory grows with the
// document.
BENCHMARK(FaxableDcx)->Arg(20)->Arg(200)->Arg(1023)->Unit(benchmark::kMillisecond);
BENCHMARK(T4Tiff)->Arg(20)->Arg(200)->Arg(1023)->Unit(benchmark::kMillisecond);

}  // namespace
