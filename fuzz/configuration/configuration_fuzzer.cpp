#include <cstdlib>

#include "driver/brooktrout/back_end.h"
#include "driver/satisfaxtion/back_end.h"
#include "tests/driver/kildar_rig/kildar_pc.h"
#include "tests/driver/morven_rig/morven_pc.h"
#include "tests/driver/scripted_rig/scripted_pc.h"

using namespace formats;

namespace {

std::string_view TakeUpTo(std::string_view& text, char end) {
    const std::string_view taken = text.substr(0, text.find(end));
    text.remove_prefix(std::min(text.size(), taken.size() + 1));
    return taken;
}

struct Input {
    bool ini;
    std::string_view switches, lang, configuration;
};

// Writes the files in place of those of the rig, and installs. A driver that installs must be able to work a task
// and to unload.
void Exercise(support::FaxPc& pc, const driver::BackEnd& backEnd, const Input& input) {
    const driver::HardwareProfile& profile = backEnd.profile;
    pc.drive.Remove(profile.cfgFileName);
    pc.drive.Remove(profile.iniFileName);
    pc.drive.Write("LANG.INI", input.lang);
    pc.drive.Write(input.ini ? profile.iniFileName : profile.cfgFileName, input.configuration);
    pc.dos.files.freeSpace = 100'000;
    pc.Run(backEnd, input.switches);
    if (!pc.resident) return;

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
}

}  // namespace

// A byte that chooses INI or CFG and the driver that reads it (one without boards, Morven or Kildar), the switches and
// a line feed, LANG.INI and a form feed, and the configuration file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view text = AsText({data + 1, size - 1});
    Input input{.ini = data[0] % 2 == 0};
    input.switches = TakeUpTo(text, '\n');
    input.lang = TakeUpTo(text, '\f');
    input.configuration = text;

    const pc::Equipment equipment{.switchedOnAt = support::kAfternoon, .emsPages = 8};
    switch (data[0] / 2 % 3) {
        case 0: {
            support::ScriptedPc pc(equipment);
            Exercise(pc, pc.backEnd, input);
            break;
        }
        case 1: {
            pc::Clock clock;
            boards::Exchange exchange(clock);
            support::MorvenSetup setup;
            setup.equipment = equipment;
            support::MorvenPc pc(clock, exchange, setup);
            Exercise(pc, driver::brooktrout::TheBackEnd(), input);
            break;
        }
        default: {
            pc::Clock clock;
            boards::Exchange exchange(clock);
            support::KildarPc pc(clock, exchange, {.equipment = equipment});
            Exercise(pc, driver::satisfaxtion::TheBackEnd(), input);
        }
    }
    return 0;
}
