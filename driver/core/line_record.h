#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "driver/core/vocabulary.h"
#include "platform/dos/file.h"

namespace driver {

struct Driver;
struct LineRecord;

/// One step of a line's work. It never waits: it sets `timer`, or `state`, or hands the line to the back end.
using StateHandler = void (*)(LineRecord& line);

/// All that a line's work needs between two runs of the scheduler. A back end derives its own record from it.
struct LineRecord {
    LineRecord(Driver& owner, uint8_t number) : driver(owner), lineNumber(number) {}
    LineRecord(const LineRecord&) = delete;
    LineRecord& operator=(const LineRecord&) = delete;
    virtual ~LineRecord() = default;

    /// Records why the job failed, and that its call is over.
    void Fail(CasErrorCode code) {
        header.status = code;
        endOfJob = true;
        errorFlag = true;
    }
    void Fail(CasErrorCode code, StateHandler fail) {
        Fail(code);
        state = fail;
    }
    void ClearJobFlags() { endOfJob = errorFlag = abortRequested = false; }
    void ClearEvent() {
        header = {};
        fileRecord = {};
    }
    void CountPageSent() {
        ++header.pagesSent;
        ++fileRecord.pagesSent;
    }
    void CountPageReceived() {
        CountPageSent();
        ++header.totalPages;
        ++fileRecord.pageCount;
    }

    Driver& driver;
    bool active = false;
    uint8_t lineNumber;
    uint16_t wakeBit = 0;
    uint8_t transmitEnabled = 0;
    uint8_t receiveEnabled = 0;
    StationId stationId;
    uint8_t modemRate = 0;

    StateHandler state = nullptr;
    bool restartDue = false;              ///< New answer settings wait for the board: the next check restarts it.
    StateHandler continuation = nullptr;  ///< Where the data pump goes at the end of its data.
    int16_t timer = 0;                    ///< Ticks until `state` runs. Negative: not again in this pass.
    uint16_t timeoutSum = 0;
    uint16_t endRetrySum = 0;  ///< Ticks that a reception has waited to write its call's end.

    // The current event.
    uint16_t taskSlot = 0;
    uint16_t receiveSlot = 0;
    ControlHeader header;
    FileTransferRecord fileRecord;
    dos::File controlHandle;
    dos::File dataHandle;
    dos::File workHandle;
    bool endOfJob = false;
    bool errorFlag = false;
    bool abortRequested = false;
    bool logoFailed = false;
    uint16_t callResult = 0;
    uint32_t connectStart = 0;  ///< Seconds since midnight. 0: not connected.

    // Its data.
    Block dataBuffer{};
    Block hardwareBuffer{};
    PcxHeader pageHeader;
    uint16_t dcxPageIndex = 0;  ///< From 1: the next page to send or to receive.
    uint32_t pageOffset = 0;    ///< Sending TIFF: the next directory. Receiving: the current page.

    // Sending.
    DataFormat dataFormat{};
    uint32_t byteLimit = 0;  ///< Where the data being pumped ends. 0: with the file.
    uint16_t controlPosition = 0;
    uint16_t pageLines = 0;
    std::set<uint32_t> tiffDirectoriesSeen;

    // Receiving.
    bool startPending = false;
    bool fineReceived = false;
    bool runPending = false;
    uint16_t scanlineBytes = 0;    ///< Of the current scanline, unpacked.
    uint16_t lineBufferCount = 0;  ///< Of the current scanline, packed in `dataBuffer`.
};

/// A record for each line up to the highest that is configured, in line order.
using LineTable = std::vector<std::unique_ptr<LineRecord>>;

}  // namespace driver
