#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "driver/core/installer.h"
#include "tests/driver/support/documents.h"
#include "tests/support/scratch.h"

namespace support {

/// 5 March 1996, 14:07.
constexpr formats::DateTime kAfternoon{1996, 3, 5, 14, 7, 0};

/// A PC with DOS on a drive of its own, seen as an application sees it: by its screen, its files and INT 2Fh.
/// The drive starts with C:\FAX\QUEUE and, in C:\FAX\FONTS, the fonts of `MakeTestFont`.
class FaxPc {
public:
    explicit FaxPc(pc::Clock& clock, const pc::Equipment& equipment = {.switchedOnAt = kAfternoon});
    /// The same drive in a PC that has been switched on anew. The other one must not run any more.
    FaxPc(pc::Clock& clock, const pc::Equipment& equipment, std::shared_ptr<ScratchDirectory> usedDrive);
    ~FaxPc() { pc.cpu.PowerOff(); }

    /// Runs the driver's program. Returns its exit code.
    int Run(const driver::BackEnd& backEnd, std::string_view commandLine = "");

    /// Issues INT 2Fh and returns the registers that come back.
    pc::Registers Cas(formats::CasFunction function, pc::Registers registers = {});
    /// The same for those who want only AX.
    int16_t CasResult(formats::CasFunction function, pc::Registers registers = {});
    /// Submits a control file. Returns the slot, or the error code.
    int16_t Submit(const ControlFile& task);
    /// Writes the content to the drive under that name and submits a task that sends it.
    int16_t Send(std::string_view phoneNumber, std::string_view name, formats::ByteView content);

    uint16_t EntryCount(formats::QueueType queue);
    /// The slots of a queue, oldest first.
    std::vector<uint16_t> Slots(formats::QueueType queue);
    formats::AllLinesStatus DriverStatus();
    formats::LineStatus StatusOfLine(size_t line);

    void RunTicks(int ticks) { pc.clock.RunFor(pc::kTick * ticks); }
    /// Lets ticks pass until the condition holds. False if it does not within the limit.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, pc::Time limit = std::chrono::hours(1));
    /// Lets ticks pass until the slot has its .LOG, and returns that. Throws if it never does.
    ControlFile AwaitLog(int slot);

    /// Files of the queue directory, by a name like "1.TSK".
    static std::string InQueue(std::string_view name) { return "FAX/QUEUE/" + std::string(name); }
    ControlFile QueueFile(std::string_view name) const { return ControlFile::Parse(drive.Read(InQueue(name))); }
    std::vector<std::string> QueueDirectory() const { return drive.List(InQueue("")); }
    /// The lines of TRANS.LST without their time stamps.
    std::vector<std::string> Transactions() const;

    const std::shared_ptr<ScratchDirectory> sharedDrive;
    ScratchDirectory& drive = *sharedDrive;
    pc::Pc pc;
    dos::Dos dos{pc, drive.path()};
    uint8_t multiplexId = formats::kDefaultMultiplexId;
    std::unique_ptr<driver::Driver> resident;

private:
    formats::Bytes AllLinesStatusBytes();
};

}  // namespace support
