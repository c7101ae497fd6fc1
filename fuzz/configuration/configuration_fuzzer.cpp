#include <cstdlib>

#include "tests/driver/scripted_rig/scripted_pc.h"

using namespace formats;

namespace {

std::string_view TakeUpTo(std::string_view& text, char end) {
    const std::string_view taken = text.substr(0, text.find(end));
    text.remove_prefix(std::min(text.size(), taken.size() + 1));
    return taken;
}

}  // namespace

// A byte that chooses INI or CFG, the switches and a line feed, LANG.INI and a form feed, and the configuration file.
// A driver that installs must be able to work a task and to unload.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view input = AsText({data + 1, size - 1});
    const std::string_view switches = TakeUpTo(input, '\n');

    support::ScriptedPc pc({.switchedOnAt = support::kAfternoon, .emsPages = 8});
    pc.drive.Write("LANG.INI", TakeUpTo(input, '\f'));
    pc.drive.Write(data[0] % 2 == 0 ? "TEST.INI" : "TEST.CFG", input);
    pc.dos.files.freeSpace = 100'000;
    pc.Run(switches);
    if (!pc.resident) return 0;

    pc.multiplexId = pc.resident->config.multiplexId;
    pc.drive.Write("MEMO.TXT", "memo");
    auto task = support::ControlFile::Task("123", {"MEMO.TXT"});
    task.header.coverFlag = CoverFlag::Full;
    task.header.toName = std::string(31, 't');
    task.header.fromName = std::string(31, 'f');
    pc.Submit(task);
    pc.RunTicks(600);
    if (!pc.RunUntil([&] { return pc.CasResult(CasFunction::UnloadDriver) == 0; }, std::chrono::hours(10)))
        std::abort();
    return 0;
}
