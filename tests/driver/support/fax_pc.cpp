/*
 * Drives a simulated PC from the outside, as an application would, through its drive, its clock
 * and INT 2Fh. `Run` has to install a driver before the calls that ask one for something. Those
 * calls go through `Cas`, which works on a copy of the registers, while results on disk are read
 * from the queue directory. Time passes in ticks, and `RunUntil` is the loop that waits for a
 * result such as a log.
 */
#include "tests/driver/support/fax_pc.h"

#include <sstream>
#include <stdexcept>

namespace support {

using namespace formats;

FaxPc::FaxPc(pc::Clock& clock, const pc::Equipment& equipment)
    : FaxPc(clock, equipment, std::make_shared<ScratchDirectory>()) {
    drive.MakeDirectory(InQueue(""));
    for (const std::string name : {"LO80", "HI80", "LO132", "HI132", "LO80BI", "HI80BI"}) {
        drive.Write("FAX/FONTS/" + name + ".FNT", MakeTestFont());
    }
}

// Nothing is written here, so the files of the earlier PC stay as they were. `sharedDrive` must be
// declared before `drive` and `dos`, which are initialised from it.
FaxPc::FaxPc(pc::Clock& clock, const pc::Equipment& equipment, std::shared_ptr<ScratchDirectory> usedDrive)
    : sharedDrive(std::move(usedDrive)), pc(clock, equipment) {}

int FaxPc::Run(const driver::BackEnd& backEnd, std::string_view commandLine) {
    driver::Installation installation = driver::InstallDriver(dos, backEnd, commandLine);
    // An unloaded driver is dropped first, so that a new one can take its place without failing
    // the check below.
    if (resident && resident->unloaded) resident.reset();
    if (installation.resident) {
        if (resident) throw std::logic_error("the rig holds one driver");
        resident = std::move(installation.resident);
    }
    return installation.exitCode;
}

pc::Registers FaxPc::Cas(CasFunction function, pc::Registers registers) {
    registers.ax = CasCallWord(multiplexId, function);
    pc.cpu.Interrupt(kMultiplexInterrupt, registers);
    return registers;
}

// AX is read as signed, so 0xFFFE comes back as -2.
int16_t FaxPc::CasResult(CasFunction function, pc::Registers registers) {
    return static_cast<int16_t>(Cas(function, registers).ax);
}

int16_t FaxPc::Submit(const ControlFile& task) {
    Bytes path;
    Append(path, TextBytes("NEW.CTL"));
    drive.Write(AsText(path), task.ToBytes());
    return CasResult(CasFunction::SubmitTask, {.buffer = path});
}

int16_t FaxPc::Send(std::string_view phoneNumber, std::string_view name, ByteView content) {
    drive.Write(name, content);
    return Submit(ControlFile::Task(phoneNumber, {std::string(name)}));
}

uint16_t FaxPc::EntryCount(QueueType queue) {
    return Cas(CasFunction::GetQueueStatus, {.dx = static_cast<uint16_t>(queue)}).bx;
}

// Of the find calls, this is the one that does not slow sending down.
std::vector<uint16_t> FaxPc::Slots(QueueType queue) {
    std::vector<uint16_t> slots;
    for (;;) {
        // Each search starts from the last slot found, the first from `kCasAny`. Any nonzero AX
        // ends the walk, so an empty queue gives an empty list.
        const pc::Registers found =
            Cas(CasFunction::FindFirstByUserWords,
                {.bx = slots.empty() ? kCasAny : slots.back(), .cx = kCasAny, .dx = static_cast<uint16_t>(queue)});
        if (found.ax != 0) return slots;
        slots.push_back(found.bx);
    }
}

Bytes FaxPc::AllLinesStatusBytes() {
    // The buffer has room for `kMaxLines` lines, however many are installed, and `StatusOfLine`
    // indexes it from 0.
    Bytes status(sizeof(AllLinesStatus) + kMaxLines * sizeof(LineStatus));
    if (CasResult(CasFunction::GetAllLinesStatus, {.buffer = status}) != 0) throw std::runtime_error("no driver");
    return status;
}

AllLinesStatus FaxPc::DriverStatus() { return RecordAt<AllLinesStatus>(AllLinesStatusBytes()); }

LineStatus FaxPc::StatusOfLine(size_t line) {
    return RecordAt<LineStatus>(AllLinesStatusBytes(), sizeof(AllLinesStatus) + line * sizeof(LineStatus));
}

bool FaxPc::RunUntil(const std::function<bool()>& condition, pc::Time limit) {
    // The condition is tested before the time, so one that already holds costs no tick, and one
    // that comes true on the last tick still counts.
    for (const pc::Time end = pc.clock.now() + limit; !condition(); RunTicks(1)) {
        if (pc.clock.now() >= end) return false;
    }
    return true;
}

ControlFile FaxPc::AwaitLog(int slot) {
    const std::string name = std::to_string(slot) + ".LOG";
    if (!RunUntil([&] { return drive.Has(InQueue(name)); })) throw std::runtime_error("no " + name);
    return QueueFile(name);
}

std::vector<std::string> FaxPc::Transactions() const {
    constexpr size_t kTimeStampLength = 18;
    std::vector<std::string> lines;
    std::istringstream log(drive.ReadText(InQueue("TRANS.LST")));
    // A line counts only with its CR and LF, so an unfinished last line is left out.
    for (std::string line; std::getline(log, line, '\r') && log.get() == '\n';) {
        // A leading digit marks a time stamp, which is cut off; other lines stay whole. An empty
        // line makes `at` throw.
        lines.push_back(IsDigit(line.at(0)) ? line.substr(kTimeStampLength) : line);
    }
    return lines;
}

}  // namespace support
