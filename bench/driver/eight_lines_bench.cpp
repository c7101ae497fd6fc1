// The target: a driver with its boards, all eight lines in calls, runs at least 500 times faster than real time on one
// core. Four lines send to the other four of the same PC.

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "tests/driver/kildar_rig/kildar_pc.h"
#include "tests/driver/morven_rig/morven_pc.h"

namespace {

using namespace formats;
using namespace support;

constexpr int kCalls = 4;
constexpr size_t kRowsAPage = 1100;

struct Morven {
    static std::unique_ptr<MorvenPc> Make(pc::Clock& clock, boards::Exchange& exchange) {
        MorvenSetup setup(8);
        for (size_t line = 0; line < 8; ++line) {
            // Each line keeps one direction only, so a sending line cannot take a call meant for
            // the receiving half.
            setup.lines[line].modemRate = 5;
            (line < kCalls ? setup.lines[line].head.receive : setup.lines[line].head.transmit) = 0;
        }
        return std::make_unique<MorvenPc>(clock, exchange, setup);
    }
    static bool InCall(MorvenPc& pc, size_t line) { return pc.rack.channel(line).inCall(); }
};

struct Kildar {
    static std::unique_ptr<KildarPc> Make(pc::Clock& clock, boards::Exchange& exchange) {
        const std::string receives = "transmit=disable\nreceive=enable";
        return std::make_unique<KildarPc>(
            clock, exchange,
            KildarSetup{.lines = {"receive=disable\nmodemrate=14400", "", "", "", receives, "", "", ""}});
    }
    static bool InCall(const KildarPc& pc, size_t line) { return pc.Board(line).InCall(); }
};

// Processor time of the whole process, so time spent waiting for a core does not count.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Each round sends four faxes at once. The time counts from the moment that all eight lines are in calls to the log
// entry of the last fax.
template <typename Rig>
void EightLinesBusy(benchmark::State& state) {
    const Bytes document = MakeDcx({MakePage(kRowsAPage, 1), MakePage(kRowsAPage, 2), MakePage(kRowsAPage, 3)});
    double virtualSeconds = 0;
    double cpuSeconds = 0;
    for ([[maybe_unused]] auto round : state) {
        // Building the PC, installing the driver and connecting the calls stay out of the
        // benchmark's own time.
        state.PauseTiming();
        pc::Clock clock;
        boards::Exchange exchange(clock);
        const auto pc = Rig::Make(clock, exchange);
        if (pc->Install() != 0) state.SkipWithError("the driver does not install");
        pc->RunTicks(200);
        for (int call = 0; call < kCalls; ++call) {
            pc->Send(boards::Exchange::NumberOf(kCalls + call), "P" + std::to_string(call) + ".DCX", document);
        }
        // All eight must be connected at the same moment; a line that has already hung up makes
        // this false again.
        const auto allInCalls = [&] {
            for (size_t line = 0; line < 8; ++line) {
                if (!Rig::InCall(*pc, line)) return false;
            }
            return true;
        };
        if (!pc->RunUntil(allInCalls, std::chrono::minutes(5))) state.SkipWithError("the lines do not all connect");
        state.ResumeTiming();

        // Both clocks are read after the calls are up, so the two sums cover the same stretch of
        // work.
        const pc::Time start = clock.now();
        const double cpuStart = CpuSeconds();
        if (!pc->RunUntil([&] { return pc->EntryCount(QueueType::Log) == kCalls; }, std::chrono::hours(1))) {
            state.SkipWithError("the faxes do not go through");
        }
        cpuSeconds += CpuSeconds() - cpuStart;
        virtualSeconds += std::chrono::duration<double>(clock.now() - start).count();
        // The count of log entries shows only that the faxes ended. Each entry's status shows
        // whether its fax went through.
        for (const uint16_t slot : pc->Slots(QueueType::Log)) {
            if (pc->QueueFile(std::to_string(slot) + ".LOG").status() != Status::Ok) state.SkipWithError("failed");
        }
    }
    state.counters["virtual_s"] = virtualSeconds / static_cast<double>(state.iterations());
    // The quotient of the sums over all rounds, not a mean of quotients. For example, 90 virtual
    // seconds in 0.1 seconds of processor time give 900, which meets the target of 500.
    state.counters["times_real_time"] = virtualSeconds / cpuSeconds;
}

BENCHMARK_TEMPLATE(EightLinesBusy, Morven)->Name("EightLinesBusy/morven")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(EightLinesBusy, Kildar)->Name("EightLinesBusy/kildar")->Unit(benchmark::kMillisecond);

}  // namespace
