#include <cstdlib>

#include "tests/driver/scripted_rig/scripted_pc.h"

using namespace formats;

namespace {

struct InputHead {
    bool pageHeaders : 1;
    bool foundAtStartUp : 1;  // Such a task has had none of submit's checks.
    Le<uint16_t> controlFileSize;
};

}  // namespace

// An `InputHead`, a control file, and the data file C:\D. A task that is taken must end, and hold nothing afterwards.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(InputHead)) return 0;
    const auto head = RecordAt<InputHead>({data, size});
    const ByteView files(data + sizeof head, size - sizeof head);
    const size_t split = std::min<size_t>(head.controlFileSize, files.size());

    support::ScriptedPc pc;
    std::string controlPath = head.foundAtStartUp ? pc.InQueue("1.TSK") : "NEW.CTL";
    pc.drive.Write(controlPath, files.first(split));
    pc.drive.Write("D", files.subspan(split));
    // A few records can name one file again and again, so the disk bounds the job.
    pc.dos.files.freeSpace = 300'000;
    pc.Install(head.pageHeaders ? "header=enable\nheaderformat=tofrom" : "");
    Bytes path(controlPath.begin(), controlPath.end());
    if (!head.foundAtStartUp) pc.Cas(CasFunction::SubmitTask, {.buffer = path});

    constexpr size_t kFonts = 6;
    if (!pc.RunUntil([&] { return driver::IsAtRest(pc.Line()); }) || pc.Line().taskSlot != 0) std::abort();
    if (pc.dos.files.OpenHandles() > kFonts) std::abort();
    if (pc.EntryCount(QueueType::Task) != pc.Slots(QueueType::Task).size()) std::abort();
    return 0;
}
