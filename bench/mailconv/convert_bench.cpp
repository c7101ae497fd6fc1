// The targets: a body of 10 MB converts at 20 MB/s or more, in under 20 MB, and in at most 12 times the time of 1 MB.
// The time of 10 MB against 1 MB comes from rounds that convert a body of each size in turn. Others' work on the
// machine slows both conversions of a round alike, and the median of the rounds' ratios leaves out those that it
// slowed unevenly.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <vector>

#include "mailconv/mosswick.h"
#include "tests/mailconv/body.h"
#include "tests/support/scratch.h"

namespace {

constexpr size_t kMegabyte = 1'000'000;
constexpr int kRounds = 31;  // An odd number, so that the median is one of them.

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

// A body in a directory of its own, where each conversion leaves its files.
class Body {
public:
    explicit Body(size_t size) : path_(directory_.PathOf("BODY.CD")), note_{.path = path_.c_str()} {
        WriteBody(path_, size);
    }

    bool Convert() const {
        char listPath[MOSSWICK_LIST_PATH_SIZE];
        return CDCONVNOTEBODY("Figures", &note_, listPath) == MOSSWICK_OK;
    }

    // Returns the milliseconds that the conversion took.
    double TimeConversion(benchmark::State& state) const {
        const auto start = std::chrono::steady_clock::now();
        if (!Convert()) state.SkipWithError("the conversion failed");
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    void RemoveOutput() const {
        for (const std::string& name : directory_.List()) {
            if (name != "BODY.CD") directory_.Remove(name);
        }
    }

private:
    const support::ScratchDirectory directory_;
    const std::string path_;
    const NoteBody note_;
};

void ConvertBody(benchmark::State& state) {
    const size_t size = state.range(0) * kMegabyte;
    const Body body(size);

    for ([[maybe_unused]] auto round : state) {
        if (!body.Convert()) state.SkipWithError("the conversion failed");
        state.PauseTiming();
        body.RemoveOutput();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(ConvertBody)->ArgName("MB")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

double Median(std::vector<double> values) {
    std::ranges::nth_element(values, values.begin() + values.size() / 2);
    return values[values.size() / 2];
}

void TenAgainstOne(benchmark::State& state) {
    const Body one(kMegabyte);
    const Body ten(10 * kMegabyte);
    std::vector<double> ratios;
    for ([[maybe_unused]] auto round : state) {
        const double oneTime = one.TimeConversion(state);
        ratios.push_back(ten.TimeConversion(state) / oneTime);
        one.RemoveOutput();
        ten.RemoveOutput();
    }
    state.counters["ratio"] = Median(ratios);
}
BENCHMARK(TenAgainstOne)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

}  // namespace
