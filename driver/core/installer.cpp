/*
 * Runs the installation from the banner to the point where the program ends and stays resident.
 * `InstallDriver` builds the `Driver`, and each stage then either lets the next one run or returns
 * an `InstallFailure` that ends the program. The configuration comes first, because the multiplex
 * number, the queue path and the queue size depend on it. Boards and queue follow, and interrupts
 * are hooked for the CAS interface and the scheduler only once nothing can fail any more.
 * `residentEnd` travels through the later stages and finally tells DOS how much memory to keep.
 */
#include "driver/core/installer.h"

#include "driver/core/cas/dispatch.h"
#include "driver/core/config/command_line.h"
#include "driver/core/config/config_file.h"
#include "driver/core/config/surroundings.h"
#include "driver/core/queue/index_stores.h"
#include "driver/core/tasks/cut_off_receptions.h"

namespace driver {
namespace {

using Outcome = std::optional<InstallFailure>;

constexpr std::string_view kVersion = "01.09.27";
// The fonts stay open for good, and eight lines hold three files each.
constexpr size_t kHandleCount = 128;

void PrintBanner(Driver& driver) {
    driver.console.PutLine("Multi-Line Device Driver  Version ", kVersion);
    driver.console.PutLine("Resident fax line driver with the CAS interface");
    driver.console.NewLine();
    driver.console.PutLine("Hardware Selected: ", driver.profile.hardwareName);
    driver.console.NewLine();
}

// No BIOS answers all of these reliably, so two of the three signs decide.
bool IsMicroChannel(pc::Processor& cpu) {
    const auto ask = [&](uint16_t function) {
        pc::Registers registers{.ax = function};
        cpu.Interrupt(pc::kSystemInterrupt, registers);
        return registers;
    };
    const pc::Registers errorLog = ask(pc::kReadErrorLog);
    const pc::Registers optionSelect = ask(pc::kGetOptionSelectPort);
    const pc::Registers system = ask(pc::kGetSystemConfiguration);
    const bool featureSet = (RecordAt<uint8_t>(system.buffer, pc::kFeatureByteOffset) & pc::kFeatureMicroChannel) != 0;
    // Each sign counts only if its call came back without carry and with a zero status. A PC that
    // fails the error log call but passes the other two still reaches 2.
    const int signs = int{!errorLog.carry && errorLog.ah() == 0} + int{!optionSelect.carry && optionSelect.al() == 0} +
                      int{!system.carry && system.ah() == 0 && featureSet};
    return signs >= 2;
}

// Uses the multiplex number from the configuration, so that must have been read. This program has
// not hooked the interrupt yet, so an answer comes from a copy that is already resident.
pc::Registers CallInstalledDriver(Driver& driver, CasFunction function) {
    pc::Registers registers{.ax = CasCallWord(driver.config.multiplexId, function)};
    driver.cpu.Interrupt(kMultiplexInterrupt, registers);
    return registers;
}

bool IsInstalled(Driver& driver) {
    return CallInstalledDriver(driver, CasFunction::GetInstalledState).al() == kCasInstalled;
}

// Success is returned as an `InstallFailure` too, with exit code 0, because the program must end
// here without staying resident.
InstallFailure UnloadInstalledDriver(Driver& driver) {
    if (!IsInstalled(driver)) return {4, "CAS not installed\r\n"};
    if (CallInstalledDriver(driver, CasFunction::UnloadDriver).ax != 0) return {5, "CAS unload failure\r\n"};
    return {0, "CAS unloaded\r\n"};
}

// The order matters: `chronoPath` needs the configured queue path, and a request to unload must be
// served before the check that refuses a second copy.
Outcome Configure(Driver& driver, std::string_view commandLine) {
    if (Outcome failure = ReadConfigFile(driver.dos, driver.profile, driver.config, driver.settings)) return failure;
    driver.settings.chronoPath = QueueDirectory(driver.config).append(kChronoFileName);
    ReadLanguageFile(driver.dos, driver.settings);

    // Handed over as a callback, so logging can begin while the switches are still being read.
    const auto startLogging = [&] {
        driver.config.flags.logging = true;
        driver.log.AppendLogLine(std::string(driver.profile.hardwareName) + " Reboot V" + std::string(kVersion) +
                                 " CSEG " + HexWord(driver.layout.codeSegment()));
    };
    switch (ReadCommandLine(commandLine, driver.settings, startLogging)) {
        case Request::SyntaxError: return InstallFailure{3, "Command line syntax error\r\n"};
        case Request::Unload: return UnloadInstalledDriver(driver);
        case Request::Install: break;
    }
    if (IsInstalled(driver)) return InstallFailure{6, "CAS already installed\r\n"};

    // This is the default, which CASTMP may replace in the next call. The environment is read
    // after the configuration file so that MODEMINI wins over `initstring`.
    driver.settings.workDirectory = QueueDirectory(driver.config);
    ReadEnvironment(driver.dos, driver.settings);
    return std::nullopt;
}

Outcome SetUpQueue(Driver& driver, uint32_t& residentEnd) {
    std::unique_ptr<IndexStore> store;
    if (Outcome failure = MakeIndexStore(driver.dos, driver.config.queueSize, driver.settings, residentEnd, store)) {
        return failure;
    }
    // Runs before the rebuild, so the index is made from the queue as this step leaves it.
    CompleteCutOffReceptions(driver);
    // The store now belongs to the queue, even if the rebuild fails, so the failure path has to
    // release it there.
    if (driver.queue.Rebuild(std::move(store))) return std::nullopt;
    driver.queue.ReleaseStore();
    return InstallFailure{9, "Cannot open CHRONO.DAT\r\n"};
}

Outcome StartBoardsAndQueue(Driver& driver, uint32_t& residentEnd) {
    driver.dos.SetHandleCount(kHandleCount);
    // The line records are laid out before the boards start, and their end is where the resident
    // memory ends so far.
    residentEnd = driver.hardware.BuildLineRecords();
    Outcome failure = driver.hardware.InitBoards() ? SetUpQueue(driver, residentEnd)
                                                   : InstallFailure{10, "Fax Hardware Test Failure\r\n"};
    // The back end may have hooked the boards' interrupts, and its code is about to be freed.
    if (failure) driver.hardware.ShutdownBoards();
    return failure;
}

// Ending the program comes last, since the messages and hooks need it still running. The lambda
// keeps a reference to the driver, which therefore must not move or die while the hook is in
// place.
void StayResident(Driver& driver, uint32_t residentEnd) {
    driver.casHook.emplace(driver.dos, kMultiplexInterrupt,
                           [&driver](pc::Registers& registers) { CasInterrupt(driver, registers); });
    driver.casHook->Hook();
    driver.scheduler.Hook();
    driver.console.PutLine("Driver Successfully Installed!");
    driver.scheduler.HoldOffSending();
    // The size counts from the PSP and is rounded up to whole 16-byte paragraphs: 0x6001 bytes
    // become 0x601 paragraphs.
    driver.dos.EndProgram((residentEnd - pc::AddressOf(driver.layout.psp) + pc::kParagraph - 1) / pc::kParagraph);
}

}  // namespace

Installation InstallDriver(dos::Dos& dos, const BackEnd& backEnd, std::string_view commandLine) {
    // On the heap the driver keeps its address when the pointer is handed to the caller, so the
    // references held by its members and hooks stay valid.
    auto driver = std::make_unique<Driver>(dos, dos.StartProgram(), backEnd);
    PrintBanner(*driver);
    driver->microChannel = IsMicroChannel(driver->cpu);

    uint32_t residentEnd = 0;
    Outcome failure = Configure(*driver, commandLine);
    if (!failure) failure = StartBoardsAndQueue(*driver, residentEnd);
    // A completed unload also takes this path. The driver object is then destroyed on return, and
    // the caller gets a null `resident`.
    if (failure) {
        driver->console.PutString(failure->message);
        dos.EndProgram();
        return {failure->exitCode, nullptr};
    }
    StayResident(*driver, residentEnd);
    return {0, std::move(driver)};
}

}  // namespace driver
