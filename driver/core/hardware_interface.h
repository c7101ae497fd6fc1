#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "driver/core/line_record.h"

namespace driver {

struct HardwareProfile {
    DeviceType deviceType;
    std::string_view hardwareName;
    std::string_view cfgFileName;
    std::string_view iniFileName;
    bool binaryFileTransfer;
    bool polling;
    bool tiff;
    bool findPacing;
    int16_t receivePollInterval;
    uint8_t coverFillCharacter;
    std::span<const StateHandler> stateTable;  ///< Reported from 16 on by the all-lines status.
};

/// What `ReceiveData` found.
struct Received {
    enum class Kind : uint8_t {
        Nothing,
        CallEnded,
        Boundary,  ///< A new page begins, or the current file is complete.
        PageData,  ///< PCX-packed scanlines.
        FileData,
        FileName,  ///< With its NUL.
    };

    Kind kind = Kind::Nothing;
    size_t count = 0;
};

/// A board back end, as the core sees it.
///
/// An operation with `next` and `fail` returns at once and may put states of its own into the line. In the end it
/// stores `next` in `state`, or records the failure (`LineRecord::Fail`) and stores `fail`. It never calls either.
class HardwareInterface {
public:
    virtual ~HardwareInterface() = default;

    /// Fills the driver's `LineTable`. Returns the physical address at which the resident line data end.
    virtual uint32_t BuildLineRecords() = 0;
    [[nodiscard]] virtual bool InitBoards() = 0;
    /// Also restores every vector that the back end hooked.
    virtual void ShutdownBoards() = 0;
    /// From the timer hook with interrupts disabled, also during a pass. It may take a line only if `IsAtRest`.
    virtual void HardwareTick() = 0;
    virtual void DataSegmentHook() {}

    /// Whether the line can take a job.
    [[nodiscard]] virtual bool CheckLineStatus(LineRecord& line) = 0;
    virtual void LineIdleHook(LineRecord& /*line*/) {}
    virtual void LineIdleHook2(LineRecord& /*line*/) {}
    /// Brings the channel back to idle, and ready to answer if it may.
    virtual void RestartLine(LineRecord& line, StateHandler next, StateHandler fail) = 0;

    virtual void OpenWorkFile(LineRecord& line, StateHandler next, StateHandler fail) = 0;
    virtual void SetDataFormat(LineRecord& line, StateHandler next, StateHandler fail, DataFormat format) = 0;
    /// `data` is at most one block, and stays as it is until `next` runs.
    virtual void ConvertSendData(LineRecord& line, StateHandler next, StateHandler fail, ByteView data) = 0;
    virtual void EndWorkPage(LineRecord& line, StateHandler next, StateHandler fail) = 0;
    /// Announces the file that is open in `dataHandle`.
    virtual void SendBinaryFile(LineRecord& line, StateHandler next, StateHandler fail) = 0;
    /// Dials, sends and ends the call, and then sets `endOfJob`. A failure that is already recorded stays.
    virtual void StartWorkFileSend(LineRecord& line, StateHandler next, StateHandler fail) = 0;
    virtual void DeleteWorkFile(LineRecord& line) = 0;

    /// Dials, and once connected turns the task into a reception.
    virtual void StartPolledReceive(LineRecord& line, StateHandler next, StateHandler fail) = 0;
    /// Takes the line on after a send that ended with `CasErrorCode::RemoteWillSend`.
    virtual void ReceiveAfterSend(LineRecord& line) = 0;
    virtual Received ReceiveData(LineRecord& line, ByteSpan buffer) = 0;
};

/// What makes a build of the driver.
struct BackEnd {
    HardwareProfile profile;
    /// Called while the driver is still being put together: it may only keep the reference.
    std::function<std::unique_ptr<HardwareInterface>(Driver&)> make;
};

}  // namespace driver
