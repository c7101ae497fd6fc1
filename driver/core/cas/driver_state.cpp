#include "driver/core/cas/functions.h"

namespace driver::cas {

Result GetInstalledState(Driver& /*driver*/, Registers& /*registers*/) { return uint16_t{kCasInstalled}; }

Result GetExternalData(Driver& driver, Registers& registers) {
    return CopyOut(registers, BytesOf(driver.config).first(sizeof(ExternalDataBlock)));
}

Result GetHardwareStatus(Driver& /*driver*/, Registers& registers) {
    constexpr std::array<uint8_t, 128> kNothingToReport{};
    return CopyOut(registers, kNothingToReport);
}

Result RunDiagnostics(Driver& /*driver*/, Registers& /*registers*/) { return Status::Ok; }

Result GetDataSegment(Driver& driver, Registers& /*registers*/) {
    driver.hardware.DataSegmentHook();
    return driver.layout.dataSegment();
}

Result UnloadDriver(Driver& driver, Registers& /*registers*/) {
    const bool working = std::any_of(driver.lines.begin(), driver.lines.end(),
                                     [](const auto& line) { return line->taskSlot != 0 || line->receiveSlot != 0; });
    if (working || !driver.casHook->OwnsVector() || !driver.scheduler.OwnsItsVectors()) return CasErrorCode::InProgress;

    driver.hardware.ShutdownBoards();
    driver.casHook->Unhook();
    driver.scheduler.Unhook();
    driver.queue.ReleaseStore();
    driver.dos.FreeMemory(driver.layout.psp);
    driver.unloaded = true;
    return Status::Ok;
}

}  // namespace driver::cas
