#pragma once

#include <array>
#include <cstdint>

#include "formats/control_file.h"

/// The function numbers of the CAS interface, and the records that its callers pass.
namespace formats {

constexpr uint8_t kMultiplexInterrupt = 0x2F;
/// AL after `GetInstalledState`.
constexpr uint8_t kCasInstalled = 0xFF;
/// A status filter that matches all, or a start slot that is none.
constexpr uint16_t kCasAny = 0xFFFF;

enum class CasFunction : uint8_t {
    GetInstalledState = 0x00,
    SubmitTask = 0x01,
    AbortEvent = 0x02,
    FindFirst = 0x05,
    FindNext = 0x06,
    OpenQueueFile = 0x07,
    DeleteFile = 0x08,
    DeleteAllFiles = 0x09,
    GetEventDate = 0x0A,
    SetTaskDate = 0x0B,
    GetEventTime = 0x0C,
    SetTaskTime = 0x0D,
    GetExternalData = 0x0E,
    AutoReceive = 0x0F,
    GetEventStatus = 0x10,
    GetQueueStatus = 0x11,
    GetHardwareStatus = 0x12,
    RunDiagnostics = 0x13,
    MoveReceivedFile = 0x14,
    SubmitSingleFile = 0x15,
    UnloadDriver = 0x16,
    GetQueueFileName = 0x19,
    FindFirstFromSlot = 0x1A,
    GetDataSegment = 0xF5,
    IndexUserData = 0xF6,
    TaskPriority = 0xF7,
    DeleteAllFilesByDate = 0xF8,
    FindFirstByUserWords = 0xF9,
    ResubmitLog = 0xFA,
    GetLineCount = 0xFB,
    AbortLine = 0xFC,
    GetLineEvent = 0xFD,
    LineEnables = 0xFE,
    GetAllLinesStatus = 0xFF,
};

/// AX for a call.
constexpr uint16_t CasCallWord(uint8_t multiplexId, CasFunction function) {
    return MakeWord(multiplexId, static_cast<uint8_t>(function));
}

enum class QueueType : uint8_t { Task, Receive, Log };

/// The parameter block of `SubmitSingleFile`. With a cover, the cover text and its NUL follow.
struct SingleFileRequest {
    TransferType transferType{};
    TextSize textSize{};
    FatTime time;
    FatDate date;
    FixedText<32> toName;
    PathText path;
    FixedText<47> phoneNumber;
    FixedText<64> tag;
    uint8_t reserved229 = 0;
    CoverFlag coverFlag{};
    std::array<uint8_t, 23> reserved231{};
};
static_assert(sizeof(SingleFileRequest) == 254);

/// The answer of `GetEventStatus` and `GetLineEvent`.
struct LineEvent {
    ControlHeader header;
    FileTransferRecord fileRecord;
};
static_assert(sizeof(LineEvent) == 511);

/// The answer of `GetAllLinesStatus`. A `LineStatus` for each line follows.
struct AllLinesStatus {
    Le<uint16_t> signature = 0x0919;
    Le<uint16_t> version = 7;
    Le<uint16_t> tickCount, idleCallCount, passCount;
    Le<uint16_t> wakeMask, passRunning, diskBusy;
    Le<uint16_t> inDos, criticalError;
    Le<uint16_t> deviceType;
    Le<uint16_t> lineCount;
};
static_assert(sizeof(AllLinesStatus) == 24);

struct LineStatus {
    Le<uint16_t> stateNumber;
    Le<uint16_t> taskSlot, receiveSlot;
    Le<uint16_t> timeoutSum;
    Le<int16_t> timer;
    LineEvent event;
};
static_assert(sizeof(LineStatus) == 521);

}  // namespace formats
