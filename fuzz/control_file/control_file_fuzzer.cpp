#include <algorithm>
#include <cstdlib>

#include "tests/driver/morven_rig/morven_pc.h"
#include "tests/driver/scripted_rig/scripted_pc.h"

using namespace formats;

namespace {

struct InputHead {
    bool pageHeaders : 1;
    bool foundAtStartUp : 1;  // Such a task has had none of submit's checks.
    bool overTheLine : 1;     // Sent by a board to another, as the task's number is replaced by the other's.
    Le<uint16_t> controlFileSize;
};

constexpr size_t kFonts = 6;

void Require(bool holds) {
    if (!holds) std::abort();
}

// The task goes from line 0 of a PC with boards to its line 1, through the back end's coder and the boards.
void SendOverTheLine(const InputHead& head, ByteView controlFile, ByteView dataFile) {
    pc::Clock clock;
    boards::Exchange exchange(clock);
    support::MorvenSetup setup;
    setup.system.flags.noHeader = !head.pageHeaders;
    setup.lines[1].head.transmit = 0;
    support::MorvenPc pc(clock, exchange, setup);
    Bytes task(controlFile.begin(), controlFile.end());
    if (task.size() >= sizeof(ControlHeader)) {
        auto header = RecordAt<ControlHeader>(task);
        header.phoneNumber = boards::Exchange::NumberOf(1);
        std::copy_n(BytesOf(header).begin(), sizeof header, task.begin());
    }
    const std::string controlPath = head.foundAtStartUp ? pc.InQueue("1.TSK") : "NEW.CTL";
    pc.drive.Write(controlPath, task);
    pc.drive.Write("D", dataFile);
    pc.dos.files.freeSpace = 300'000;
    Require(pc.Install() == 0);
    pc.RunTicks(550);
    Bytes path(controlPath.begin(), controlPath.end());
    if (!head.foundAtStartUp) pc.Cas(CasFunction::SubmitTask, {.buffer = path});

    const auto atRest = [&] {
        return std::ranges::all_of(pc.resident->lines, [](const auto& line) { return driver::IsAtRest(*line); });
    };
    Require(pc.RunUntil(atRest) && pc.StatusOfLine(0).taskSlot == 0);
    Require(pc.rack.Faults().empty());
    Require(pc.dos.files.OpenHandles() <= kFonts);
    Require(pc.EntryCount(QueueType::Task) == pc.Slots(QueueType::Task).size());
}

}  // namespace

// An `InputHead`, a control file, and the data file C:\D. A task that is taken must end, and hold nothing afterwards.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(InputHead)) return 0;
    const auto head = RecordAt<InputHead>({data, size});
    const ByteView files(data + sizeof head, size - sizeof head);
    const size_t split = std::min<size_t>(head.controlFileSize, files.size());
    if (head.overTheLine) {
        SendOverTheLine(head, files.first(split), files.subspan(split));
        return 0;
    }

    support::ScriptedPc pc;
    std::string controlPath = head.foundAtStartUp ? pc.InQueue("1.TSK") : "NEW.CTL";
    pc.drive.Write(controlPath, files.first(split));
    pc.drive.Write("D", files.subspan(split));
    // A few records can name one file again and again, so the disk bounds the job.
    pc.dos.files.freeSpace = 300'000;
    pc.Install(head.pageHeaders ? "header=enable\nheaderformat=tofrom" : "");
    Bytes path(controlPath.begin(), controlPath.end());
    if (!head.foundAtStartUp) pc.Cas(CasFunction::SubmitTask, {.buffer = path});

    Require(pc.RunUntil([&] { return driver::IsAtRest(pc.Line()); }) && pc.Line().taskSlot == 0);
    Require(pc.dos.files.OpenHandles() <= kFonts);
    Require(pc.EntryCount(QueueType::Task) == pc.Slots(QueueType::Task).size());
    return 0;
}
