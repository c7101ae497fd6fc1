/*
 * Connects the core to the SatisFAXtion code. The core gets a profile and a factory; the object
 * from the factory builds the line records, starts and stops the boards, and turns each call on a
 * `LineRecord` into one on this back end's own `Line`. Most calls hand on the states for success
 * and failure unchanged, so the functions behind them decide where a task goes next.
 */
#include "driver/satisfaxtion/back_end.h"

#include "driver/core/tasks/states.h"
#include "driver/satisfaxtion/board_start.h"
#include "driver/satisfaxtion/call_setup.h"
#include "driver/satisfaxtion/receive.h"
#include "driver/satisfaxtion/send_job.h"
#include "driver/satisfaxtion/transmit.h"

namespace driver::satisfaxtion {
namespace {

constexpr std::array<StateHandler, 4> kStateTable{FeedWorkFile, WatchSendEnd, HardwareTick2, RetryBoardData};

constexpr HardwareProfile kProfile{
    .deviceType = DeviceType::Intel,
    .hardwareName = "Intel SatisFAXtion",
    .cfgFileName = "KILDAR.CFG",
    .iniFileName = "KILDAR.INI",
    .binaryFileTransfer = true,
    .polling = true,
    .tiff = false,
    .findPacing = true,
    .receivePollInterval = kPollTicks,
    .coverFillCharacter = 0xCD,
    .stateTable = kStateTable,
};

// The options in the first byte of a line's configuration.
constexpr uint8_t kRouteOption = 0x80;
constexpr uint8_t kNoDetectionOption = 0x40;
// The shift comes before the mask, so this is bits 4 and 5. Options of 0xB0 give length 3 with the
// route option set and the no-detection option clear.
constexpr uint8_t LineLengthOption(uint8_t options) { return options >> 4 & 3; }

// Makes a record for every number, configured or not. An options byte of 0 marks a line that is
// not configured: its record is returned without `ActivateLine` and without the settings below.
std::unique_ptr<Line> BuildLine(Driver& driver, uint8_t number) {
    const auto block = driver.config.Line<IntelLineConfig>(number);
    auto line = std::make_unique<Line>(driver, number, block.ioAddress);
    const uint8_t options = block.head.present;
    if (options == 0) return line;
    ActivateLine(*line, block.head, block.stationId, block.modemRate);
    line->dialMode = driver.config.dialMode;
    line->route = (options & kRouteOption) != 0;
    line->noDetection = (options & kNoDetectionOption) != 0;
    line->lineLengthComp = LineLengthOption(options);
    return line;
}

class Hardware final : public HardwareInterface {
public:
    explicit Hardware(Driver& driver) : driver_(driver) {}

    uint32_t BuildLineRecords() override {
        LineTable& lines = driver_.lines;
        for (uint8_t number = 0; number < kMaxLines; ++number) lines.push_back(BuildLine(driver_, number));
        while (!lines.empty() && !lines.back()->active) lines.pop_back();
        // The address just past the last record kept, so it has to be worked out after the table
        // has been trimmed.
        return driver_.layout.lineData() + lines.size() * sizeof(Line);
    }

    // One board's failure does not keep the others from being started. `InitBoard` makes a failed
    // line inactive itself. With no active line the result is true.
    bool InitBoards() override {
        bool allStarted = true;
        for (const auto& line : driver_.lines) {
            if (line->active && !InitBoard(Line::Of(*line))) allStarted = false;
        }
        return allStarted;
    }

    void ShutdownBoards() override {
        // DOS looks file handles up in the current PSP, and at this point that may be another
        // program's.
        const dos::PspSwitch ownPsp(driver_.dos, driver_.layout.psp);
        for (const auto& line : driver_.lines) {
            if (line->active) StopAnswering(Line::Of(*line));
        }
    }

    void HardwareTick() override { PollIdleLines(driver_); }

    // The namespace has to be spelled out here and below: inside the class the bare name would
    // find the member, not the free function.
    bool CheckLineStatus(LineRecord& line) override { return satisfaxtion::CheckLineStatus(Line::Of(line)); }
    void RestartLine(LineRecord& line, StateHandler next, StateHandler fail) override {
        satisfaxtion::RestartLine(Line::Of(line), next, fail);
    }

    void OpenWorkFile(LineRecord& line, StateHandler next, StateHandler fail) override {
        satisfaxtion::OpenWorkFile(Line::Of(line), next, fail);
    }
    // The line's converter takes only the next state, so the failure state goes unused.
    void SetDataFormat(LineRecord& line, StateHandler next, StateHandler /*fail*/, DataFormat format) override {
        Line::Of(line).converter.SetDataFormat(next, format);
    }
    void ConvertSendData(LineRecord& line, StateHandler next, StateHandler fail, ByteView data) override {
        satisfaxtion::ConvertSendData(Line::Of(line), next, fail, data);
    }
    void EndWorkPage(LineRecord& line, StateHandler next, StateHandler fail) override {
        satisfaxtion::EndWorkPage(Line::Of(line), next, fail);
    }
    void SendBinaryFile(LineRecord& line, StateHandler next, StateHandler fail) override {
        satisfaxtion::SendBinaryFile(Line::Of(line), next, fail);
    }
    void StartWorkFileSend(LineRecord& line, StateHandler next, StateHandler fail) override {
        satisfaxtion::StartWorkFileSend(Line::Of(line), next, fail);
    }
    void DeleteWorkFile(LineRecord& line) override { satisfaxtion::DeleteWorkFile(Line::Of(line)); }

    void StartPolledReceive(LineRecord& line, StateHandler next, StateHandler fail) override {
        satisfaxtion::StartPolledReceive(Line::Of(line), next, fail);
    }
    void ReceiveAfterSend(LineRecord& line) override { satisfaxtion::ReceiveAfterSend(line); }
    Received ReceiveData(LineRecord& line, ByteSpan buffer) override {
        return satisfaxtion::ReceiveData(Line::Of(line), buffer);
    }

private:
    Driver& driver_;
};

}  // namespace

const BackEnd& TheBackEnd() {
    // Built on the first call and shared by all later ones. The factory makes a new `Hardware` for
    // the driver it is given and keeps a reference to it, so that driver must outlive the object.
    static const BackEnd backEnd{kProfile, [](Driver& driver) { return std::make_unique<Hardware>(driver); }};
    return backEnd;
}

}  // namespace driver::satisfaxtion
