#include "driver/core/cas/functions.h"
#include "driver/core/tasks/states.h"

namespace driver::cas {
namespace {

// The positions are the state numbers that applications see.
constexpr StateHandler kCoreStateTable[] = {
    TaskIdle,      TaskCheck,      TaskDial,           TaskCover,    TaskCoverText, TaskCoverLabels,
    TaskCoverBody, TaskCoverEnd,   TaskNextFile,       TaskPumpData, TaskDcxPage,   TaskAwaitEnd,
    TaskDone,      TaskReceiveDcx, TaskReceiveDcxPage, TaskWake,
};

size_t PositionOf(StateHandler state, std::span<const StateHandler> table) {
    return std::find(table.begin(), table.end(), state) - table.begin();
}

size_t HardwareStateIndex(const LineRecord& line) {
    const std::span<const StateHandler> table = line.driver.profile.stateTable;
    return std::min(PositionOf(line.state, table), table.size() - 1);
}

uint16_t StateNumber(const LineRecord& line) {
    const size_t position = PositionOf(line.state, kCoreStateTable);
    return position < std::size(kCoreStateTable) ? position : position + HardwareStateIndex(line);
}

Result OnLine(Driver& driver, uint8_t number, const auto& act) {
    if (number >= driver.lines.size()) return CasErrorCode::BadLineNumber;
    LineRecord& line = *driver.lines[number];
    return line.active ? act(line) : CasErrorCode::LineNotActive;
}

// The standard functions know nothing of line numbers.
Result OnFirstLine(Driver& driver, const auto& act) {
    return driver.lines.empty() ? CasErrorCode::LineNotActive : OnLine(driver, 0, act);
}

Result Abort(LineRecord& line) {
    if (line.taskSlot == 0) return CasErrorCode::NotFound;
    line.abortRequested = true;
    return line.taskSlot;
}

Result CopyEvent(const LineRecord& line, Registers& registers, uint16_t& slotRegister) {
    const uint16_t slot = line.taskSlot != 0 ? line.taskSlot : line.receiveSlot;
    if (slot == 0) return CasErrorCode::NoCurrentEvent;
    const Status copied = CopyOut(registers, BytesOf(LineEvent{line.header, line.fileRecord}));
    if (!IsError(copied)) slotRegister = slot;
    return copied;
}

// The board learns new settings only when its line is restarted. Until then the line takes no call. The line's
// check restarts it, unless the board is taking a call, which the restart would hang up; a call ends in a restart.
// A busy line restarts when it is done.
void RestartIfAtRest(LineRecord& line) {
    const pc::InterruptsDisabled noHooks(line.driver.cpu);
    if (!IsAtRest(line)) return;
    line.restartDue = true;
    line.state = TaskCheck;
    line.timer = 0;
    line.driver.scheduler.Wake(line);
}

}  // namespace

Result AbortEvent(Driver& driver, Registers& /*registers*/) { return OnFirstLine(driver, Abort); }

Result AbortLine(Driver& driver, Registers& registers) { return OnLine(driver, registers.bl(), Abort); }

Result GetEventStatus(Driver& driver, Registers& registers) {
    return OnFirstLine(driver, [&](LineRecord& line) { return CopyEvent(line, registers, registers.dx); });
}

Result GetLineEvent(Driver& driver, Registers& registers) {
    return OnLine(driver, registers.bl(), [&](LineRecord& line) { return CopyEvent(line, registers, registers.bx); });
}

Result GetLineCount(Driver& driver, Registers& /*registers*/) { return static_cast<uint16_t>(driver.lines.size()); }

Result LineEnables(Driver& driver, Registers& registers) {
    return OnLine(driver, registers.bl(), [&](LineRecord& line) -> Result {
        if (registers.dl() == 0) {
            registers.cx = MakeWord(line.transmitEnabled, line.receiveEnabled);
        } else {
            line.transmitEnabled = registers.ch();
            line.receiveEnabled = registers.cl();
            RestartIfAtRest(line);
        }
        return Status::Ok;
    });
}

Result AutoReceive(Driver& driver, Registers& registers) {
    if (registers.dl() != 0) {
        driver.config.answerRings = registers.dh();
        for (const auto& line : driver.lines) RestartIfAtRest(*line);
    }
    return uint16_t{driver.config.answerRings};
}

Result GetAllLinesStatus(Driver& driver, Registers& registers) {
    AllLinesStatus head;
    driver.scheduler.ReportCounters(head);
    head.inDos = driver.dos.inDos();
    head.criticalError = driver.dos.criticalError();
    head.deviceType = static_cast<uint16_t>(static_cast<int8_t>(driver.profile.deviceType));
    head.lineCount = static_cast<uint16_t>(driver.lines.size());

    Bytes status;
    Append(status, BytesOf(head));
    for (const auto& line : driver.lines) {
        Append(status, BytesOf(LineStatus{StateNumber(*line), line->taskSlot, line->receiveSlot, line->timeoutSum,
                                          line->timer, LineEvent{line->header, line->fileRecord}}));
    }
    return CopyOut(registers, status);
}

}  // namespace driver::cas
