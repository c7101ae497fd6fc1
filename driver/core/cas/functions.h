#pragma once

#include <algorithm>

#include "driver/core/driver.h"

/// The handlers of the CAS functions. The dispatcher has checked their queue type, and that their input is there.
namespace driver::cas {

using pc::Registers;

/// What a function leaves in AX: a number, or an error code.
struct Result {
    Result(uint16_t number) : ax(number) {}
    Result(Status status) : ax(StatusWord(status)) {}

    uint16_t ax;
};

inline QueueType QueueIn(uint8_t registerByte) { return static_cast<QueueType>(registerByte); }

/// CX is the year, DH the month and DL the day.
inline FatDate DateIn(const Registers& registers) { return FatDate::Of(registers.cx, registers.dh(), registers.dl()); }

/// Copies into the caller's buffer, all or nothing.
[[nodiscard]] inline Status CopyOut(Registers& registers, ByteView bytes) {
    if (registers.buffer.size() < bytes.size()) return CasErrorCode::BadRequest;
    std::copy(bytes.begin(), bytes.end(), registers.buffer.begin());
    return Status::Ok;
}

// submit.cpp
Result SubmitTask(Driver& driver, Registers& registers);
Result SubmitSingleFile(Driver& driver, Registers& registers);
Result ResubmitLog(Driver& driver, Registers& registers);

// find.cpp
Result FindFirst(Driver& driver, Registers& registers);
Result FindNext(Driver& driver, Registers& registers);
Result FindFirstFromSlot(Driver& driver, Registers& registers);
Result FindFirstByUserWords(Driver& driver, Registers& registers);

// entries.cpp
Result GetQueueStatus(Driver& driver, Registers& registers);
Result GetEventDate(Driver& driver, Registers& registers);
Result GetEventTime(Driver& driver, Registers& registers);
Result SetTaskDate(Driver& driver, Registers& registers);
Result SetTaskTime(Driver& driver, Registers& registers);
Result TaskPriority(Driver& driver, Registers& registers);
Result IndexUserData(Driver& driver, Registers& registers);

// queue_files.cpp
Result OpenQueueFile(Driver& driver, Registers& registers);
Result GetQueueFileName(Driver& driver, Registers& registers);
Result MoveReceivedFile(Driver& driver, Registers& registers);
Result DeleteFile(Driver& driver, Registers& registers);
Result DeleteAllFiles(Driver& driver, Registers& registers);
Result DeleteAllFilesByDate(Driver& driver, Registers& registers);

// lines.cpp
Result AbortEvent(Driver& driver, Registers& registers);
Result AbortLine(Driver& driver, Registers& registers);
Result GetEventStatus(Driver& driver, Registers& registers);
Result GetLineEvent(Driver& driver, Registers& registers);
Result GetLineCount(Driver& driver, Registers& registers);
Result LineEnables(Driver& driver, Registers& registers);
Result AutoReceive(Driver& driver, Registers& registers);
Result GetAllLinesStatus(Driver& driver, Registers& registers);

// driver_state.cpp
Result GetInstalledState(Driver& driver, Registers& registers);
Result GetExternalData(Driver& driver, Registers& registers);
Result GetHardwareStatus(Driver& driver, Registers& registers);
Result RunDiagnostics(Driver& driver, Registers& registers);
Result GetDataSegment(Driver& driver, Registers& registers);
Result UnloadDriver(Driver& driver, Registers& registers);

}  // namespace driver::cas
