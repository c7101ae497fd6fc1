#pragma once

#include <string>

#include "driver/core/driver.h"
#include "driver/core/page/page_converter.h"
#include "driver/core/page/pcx_lines.h"
#include "driver/satisfaxtion/board_ports.h"
#include "driver/satisfaxtion/command_block.h"

namespace driver::satisfaxtion {

/// A waiting line asks its board once a second.
constexpr int16_t kPollTicks = 18;
/// Five minutes without progress end a wait.
constexpr uint16_t kStallTicks = 5460;

inline constexpr ConverterDialect kPcxDialect{
    .codeScanline =
        [](Bytes& out, const Scanline& scanline) {
            PackPcxLines(out, {&scanline, 1});
        },
    .pageRestartsLineCycle = true,
    .countsConvertedPages = true,
};

/// How far the line's call has come. Each job and each reception starts afresh.
struct CallState {
    bool dialIssued = false;  ///< Also set for a job that is not to dial.
    bool callUnderWay = false;
    bool remoteIdFetched = false;
    bool abortSent = false;
    bool newPage = true;           ///< Receiving: the next data begins a page or a file.
    bool transferStarted = false;  ///< File transfer: the control file has gone, or the first boundary has come.
};

/// The arguments of a `WriteBoardData` that waits for room.
struct WaitingWrite {
    StateHandler next = nullptr;
    StateHandler fail = nullptr;
    ByteView data;
};

/// A line, which is one board.
struct Line final : LineRecord {
    Line(Driver& owner, uint8_t number, uint16_t ioBase) : LineRecord(owner, number), ports(owner.cpu, ioBase) {}

    static Line& Of(LineRecord& record) { return static_cast<Line&>(record); }

    bool HasFailed() const { return errorFlag && IsError(header.status); }
    /// Like `Fail`, but what goes wrong after a failure does not hide its cause. Returns false.
    bool RecordFailure(CasErrorCode code) {
        Fail(HasFailed() ? header.status.value() : code);
        return false;
    }

    bool SendsFiles() const { return header.transferType == TransferType::BinaryFile; }

    /// Starts a chain of the back end's own states.
    void Enter(StateHandler first, StateHandler next, StateHandler fail) {
        state = first;
        timeoutSum = 0;
        savedNext = next;
        savedFail = fail;
    }

    /// Comes back after that many ticks. False, and no wait, when the waits have added up to `limit`.
    [[nodiscard]] bool WaitWithin(int16_t ticks, uint16_t limit) {
        timeoutSum += ticks;
        if (timeoutSum >= limit) return false;
        timer = ticks;
        return true;
    }

    BoardPorts ports;
    bool route = false;  ///< Collect the DID or DTMF digits of incoming calls.
    bool noDetection = false;
    uint8_t lineLengthComp = 0;

    StateHandler savedNext = nullptr;
    StateHandler savedFail = nullptr;
    WaitingWrite retry;
    PageConverter converter{*this, kPcxDialect};

    DialMode dialMode{};
    std::string dialString;
    std::string digits;
    CallState call;
    uint8_t lastRoom = 0;

    /// Whether the board was told at its last restart to answer calls. It answers by that until the next restart,
    /// whatever the settings have become since, and a call that it has answered so is the line's to receive.
    bool answering = false;
    CommandBlock unsolicited;  ///< The last message that the board sent unasked.
    bool unsolicitedPending = false;
    /// While set, no command reaches the board once it has reported a call, so that none hangs the call up.
    bool keepsIncomingCall = false;
    Code lastCommand{};
    uint16_t bulkCount = 0;
};

}  // namespace driver::satisfaxtion
