#include "driver/core/cas/dispatch.h"

#include "driver/core/cas/functions.h"

namespace driver {
namespace {

using namespace cas;

using ByteRegister = uint8_t (Registers::*)() const;
constexpr ByteRegister kDl = &Registers::dl;
constexpr ByteRegister kBl = &Registers::bl;
constexpr size_t kPath = 1;

struct Function {
    CasFunction number;
    Result (*handler)(Driver&, Registers&);
    ByteRegister queueType = nullptr;
    size_t leastInput = 0;  // The bytes that it reads from the caller's buffer.
};

constexpr Function kCasFunctionTable[] = {
    {CasFunction::GetInstalledState, GetInstalledState},
    {CasFunction::SubmitTask, SubmitTask, nullptr, kPath},
    {CasFunction::AbortEvent, AbortEvent},
    {CasFunction::FindFirst, FindFirst, kDl},
    {CasFunction::FindNext, FindNext, kDl},
    {CasFunction::OpenQueueFile, OpenQueueFile, kDl},
    {CasFunction::DeleteFile, DeleteFile, kDl},
    {CasFunction::DeleteAllFiles, DeleteAllFiles, kDl},
    {CasFunction::GetEventDate, GetEventDate, kDl},
    {CasFunction::SetTaskDate, SetTaskDate},
    {CasFunction::GetEventTime, GetEventTime, kDl},
    {CasFunction::SetTaskTime, SetTaskTime},
    {CasFunction::GetExternalData, GetExternalData},
    {CasFunction::AutoReceive, AutoReceive},
    {CasFunction::GetEventStatus, GetEventStatus},
    {CasFunction::GetQueueStatus, GetQueueStatus, kDl},
    {CasFunction::GetHardwareStatus, GetHardwareStatus},
    {CasFunction::RunDiagnostics, RunDiagnostics},
    {CasFunction::MoveReceivedFile, MoveReceivedFile, nullptr, kPath},
    {CasFunction::SubmitSingleFile, SubmitSingleFile, nullptr, sizeof(SingleFileRequest)},
    {CasFunction::UnloadDriver, UnloadDriver},
    {CasFunction::GetQueueFileName, GetQueueFileName, kDl},
    {CasFunction::FindFirstFromSlot, FindFirstFromSlot, kDl},
    {CasFunction::GetDataSegment, GetDataSegment},
    {CasFunction::IndexUserData, IndexUserData},
    {CasFunction::TaskPriority, TaskPriority},
    {CasFunction::DeleteAllFilesByDate, DeleteAllFilesByDate, kBl},
    {CasFunction::FindFirstByUserWords, FindFirstByUserWords, kDl},
    {CasFunction::ResubmitLog, ResubmitLog},
    {CasFunction::GetLineCount, GetLineCount},
    {CasFunction::AbortLine, AbortLine},
    {CasFunction::GetLineEvent, GetLineEvent},
    {CasFunction::LineEnables, LineEnables},
    {CasFunction::GetAllLinesStatus, GetAllLinesStatus},
};

Result CasDispatch(Driver& driver, Registers& registers) {
    for (const Function& function : kCasFunctionTable) {
        if (function.number != static_cast<CasFunction>(registers.al())) continue;
        const Scheduler::CasCall noPass(driver.scheduler);
        if (function.queueType != nullptr && (registers.*function.queueType)() >= kQueueCount) {
            return CasErrorCode::BadQueueType;
        }
        if (registers.buffer.size() < function.leastInput) return CasErrorCode::BadRequest;
        return function.handler(driver, registers);
    }
    return CasErrorCode::BadFunction;
}

}  // namespace

void CasInterrupt(Driver& driver, pc::Registers& registers) {
    if (registers.ah() != driver.config.multiplexId) return driver.casHook->CallPrevious(registers);
    driver.cpu.SetInterruptsEnabled(true);
    registers.ax = CasDispatch(driver, registers).ax;
}

}  // namespace driver
