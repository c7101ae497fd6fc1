// The targets: a body of 10 MB converts at 20 MB/s or more, in under 20 MB, and in at most 12 times the time of 1 MB.
// Each size runs several times. The time of 10 MB against 1 MB compares the fastest run of each, since a run slowed
// by other work on the machine says nothing of how the conversion grows with the body.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "mailconv/mosswick.h"
#include "tests/mailconv/body.h"
#include "tests/support/scratch.h"

namespace {

constexpr size_t kMegabyte = 1'000'000;
constexpr int kRuns = 10;

// Written piece by piece, so that it does not count towards the peak of memory.
void WriteBody(const std::string& path, size_t size) {
    using namespace body;
    const std::string sentence =
        "The quarterly figures are attached, and we would be glad of your comments by Friday. ";
    const Records paragraphs = Paragraph(1) + Text(Repeated(sentence, 3)) + Text("Please reply.", kBold) +
                               Paragraph(2) + Text(Repeated(sentence, 2)) + Says("Kind regards");
    std::ofstream file(path, std::ios::binary);
    file << Stream(Define(1, {.after = 1}) + Define(2, {.justify = kFull, .first = Margin(4)}));
    for (size_t written = 0; written < size; written += paragraphs.size()) file << paragraphs;
}

double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word && word != "VmHWM:";) continue;
    double kilobytes = 0;
    status >> kilobytes;
    return kilobytes * 1024 / kMegabyte;
}

void ConvertBody(benchmark::State& state) {
    const size_t size = state.range(0) * kMegabyte;
    const support::ScratchDirectory directory;
    const std::string path = directory.PathOf("BODY.CD");
    WriteBody(path, size);
    const NoteBody note{.path = path.c_str()};
    char listPath[MOSSWICK_LIST_PATH_SIZE];

    for ([[maybe_unused]] auto round : state) {
        if (CDCONVNOTEBODY("Figures", &note, listPath) != MOSSWICK_OK) state.SkipWithError("the conversion failed");
        state.PauseTiming();
        for (const std::string& name : directory.List()) {
            if (name != "BODY.CD") directory.Remove(name);
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
    state.counters["peak_MB"] = PeakMegabytes();
}
double Lowest(const std::vector<double>& runs) { return *std::ranges::min_element(runs); }
double Highest(const std::vector<double>& runs) { return *std::ranges::max_element(runs); }

BENCHMARK(ConvertBody)
    ->ArgName("MB")
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRuns)
    ->ComputeStatistics("min", Lowest)
    ->ComputeStatistics("max", Highest)
    ->ReportAggregatesOnly();

}  // namespace
