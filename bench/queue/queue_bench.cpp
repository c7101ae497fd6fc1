#include <benchmark/benchmark.h>

#include "tests/driver/scripted_rig/scripted_pc.h"

namespace {

using namespace formats;
using namespace support;

constexpr int kTasks = 4000;

// A driver with 4000 tasks for next year in its memory store. Another program wrote their names in lower case, so
// that each of them is found only by matching without regard to case.
struct FullQueue : ScriptedPc {
    FullQueue() {
        drive.Write("MEMO.TXT", "memo\n");
        task.header.date = FatDate::Of(1997, 1, 1);
        for (int slot = 1; slot <= kTasks; ++slot) drive.Write(InQueue(std::to_string(slot) + ".tsk"), task.ToBytes());
        Install("queuesize=4095", "");
    }

    ControlFile task = ControlFile::Task("123", {"memo.txt"});
};

void SubmitWith4000Queued(benchmark::State& state) {
    FullQueue pc;
    while (state.KeepRunning()) {
        if (pc.Submit(pc.task) != kTasks + 1) state.SkipWithError("the submit failed");
        state.PauseTiming();
        pc.Cas(CasFunction::DeleteFile, {.bx = kTasks + 1});
        state.ResumeTiming();
    }
}
BENCHMARK(SubmitWith4000Queued)->Unit(benchmark::kMillisecond);

void FindWith4000Queued(benchmark::State& state) {
    FullQueue pc;
    while (state.KeepRunning()) {
        if (pc.CasResult(CasFunction::FindFirst, {.cx = kCasAny}) != 0) state.SkipWithError("nothing was found");
    }
}
BENCHMARK(FindWith4000Queued)->Unit(benchmark::kMillisecond);

void InstallOver4000Queued(benchmark::State& state) {
    FullQueue pc;
    while (state.KeepRunning()) {
        pc.Run("/U");
        if (pc.Run() != 0 || pc.EntryCount(QueueType::Task) != kTasks) state.SkipWithError("the queue is not whole");
    }
}
BENCHMARK(InstallOver4000Queued)->Unit(benchmark::kMillisecond);

}  // namespace
