/*
 * Connects the driver's core to the boards: it builds and starts the lines, restarts them, feeds
 * work files to them and turns received blocks into packed rows. Two state machines run side by
 * side for a line, the core's in `state` and the board's in `boardStateHandler`, and the core
 * learns that the board is done through `BoardIsIdle`. Received data waits in the line's ring,
 * from which `ReceiveData` takes it one scanline at a time.
 */
#include "driver/brooktrout/back_end.h"

#include <algorithm>

#include "driver/brooktrout/board_state.h"
#include "driver/brooktrout/feed.h"
#include "driver/brooktrout/hardware_test.h"
#include "driver/brooktrout/irq_service.h"
#include "driver/core/page/pcx_lines.h"
#include "driver/core/tasks/states.h"

namespace driver::brooktrout {
namespace {

constexpr uint16_t kRestartTicks = 182;
/// What a time-out of the restart leaves in `callResult`.
constexpr int16_t kRestartDidNotEnd = -3;

// Runs as the line's core state while the board state machine resets the channel. An idle board
// leads to `restartNext`; one still busy at the 182nd check is stopped and leads to `restartFail`.
void RestartWatch(LineRecord& record) {
    Line& line = AsLine(record);
    if (line.BoardIsIdle()) {
        line.state = line.restartNext;
        return;
    }
    // Set again at each check, so that the watch runs once more.
    line.timer = 1;
    if (++line.timeoutSum < kRestartTicks) return;
    StopBoardState(line);
    line.Fail(CasErrorCode::TimeOut, line.restartFail);
    // Written last, so that this value stands whatever `Fail` leaves there.
    line.callResult = kRestartDidNotEnd;
}

/// Makes the ring's oldest block the one to decode. If that is no data block, says what there is instead.
std::optional<Received::Kind> TakeRingBlock(Line& line) {
    // The test for an empty ring and the look at its oldest block must see the same state, so no
    // interrupt may come between them.
    const pc::InterruptsDisabled atOnce(line.cpu);
    // An empty ring means the end of the call only when the board is idle as well; otherwise more
    // data may follow.
    if (line.ring.empty()) return line.BoardIsIdle() ? Received::Kind::CallEnded : Received::Kind::Nothing;
    if (line.ring.consumer().blockMarker) {
        // A marker is released at once. A data block stays in the ring, because `undecoded` only
        // points into it, until `DecodeToEol` has used it up.
        line.ring.ReleaseRingBlock();
        return Received::Kind::Boundary;
    }
    line.undecoded = line.ring.consumer().data;
    return std::nullopt;
}

bool DecodeToEol(Line& line) {
    // Releases a block only in the call that uses up its last byte. Without this flag, a call that
    // starts with nothing to decode would release a block that was never taken.
    const bool holdsBlock = !line.undecoded.empty();
    const bool eol = line.decoder.DecodeToEol(line.undecoded);
    if (holdsBlock && line.undecoded.empty()) line.ring.ReleaseRingBlock();
    return eol;
}

class Brooktrout final : public HardwareInterface {
public:
    explicit Brooktrout(Driver& driver) : driver_(driver), irqs_(driver, boards_) {}

    uint32_t BuildLineRecords() override {
        boards_.family = BoardFamily::Of(driver_.config.deviceSubtype);
        LineTable& lines = driver_.lines;
        for (size_t number = 0; number < kMaxLines; ++number) {
            const auto config = driver_.config.Line<BrooktroutLineConfig>(number);
            if (config.head.present == 0) continue;
            while (lines.size() <= number) lines.push_back(std::make_unique<Line>(driver_, boards_, lines.size()));
            AsLine(*lines.back()).Configure(config);
        }
        irqs_.Hook();
        // The end of the line data, with room counted for the unconfigured lines too.
        return driver_.layout.lineData() + lines.size() * Line::kResidentSize;
    }

    bool InitBoards() override {
        // Cleared on all lines before the first is started, so that a flag set during one line's
        // start is not wiped at another's turn.
        ForEachActiveLine(driver_, [](Line& line) { line.resetSeen = false; });
        bool passed = true;
        // `InitLine` stands before `&&`, so the remaining lines are still started after one has
        // failed.
        ForEachActiveLine(driver_, [&](Line& line) { passed = InitLine(line) && passed; });
        return passed;
    }

    void ShutdownBoards() override { irqs_.Unhook(); }
    void HardwareTick() override {
        // The watch comes first, so a chain that is overdue is stopped before the board states run
        // in this tick.
        ForEachActiveLine(driver_, WatchAnswerChain);
        RunBoardStates(driver_);
    }

    // Only the answer chain can be at work here. It would hand the line over in the middle of the search for a task.
    bool CheckLineStatus(LineRecord& line) override { return AsLine(line).BoardIsIdle(); }

    void RestartLine(LineRecord& record, StateHandler next, StateHandler fail) override {
        Line& line = AsLine(record);
        // The old board state must end before the reset takes its place. `next` and `fail` are
        // kept in the line, because `RestartWatch` chooses between them only later.
        StopBoardState(line);
        line.boardStateHandler = ResetChannel;
        line.restartNext = next;
        line.restartFail = fail;
        line.state = RestartWatch;
        line.timeoutSum = 0;
        line.timer = 1;
    }

    void OpenWorkFile(LineRecord& line, StateHandler next, StateHandler fail) override {
        line.timeoutSum = 0;
        if (!AsLine(line).converter.Open()) return line.Fail(DosErrorCode(driver_.dos), fail);
        line.state = next;
    }
    void SetDataFormat(LineRecord& line, StateHandler next, StateHandler, DataFormat format) override {
        AsLine(line).converter.SetDataFormat(next, format);
    }
    void ConvertSendData(LineRecord& line, StateHandler next, StateHandler fail, ByteView data) override {
        AsLine(line).converter.ConvertSendData(next, fail, data);
    }
    void EndWorkPage(LineRecord& line, StateHandler next, StateHandler fail) override {
        AsLine(line).converter.EndWorkPage(next, fail);
    }
    void StartWorkFileSend(LineRecord& line, StateHandler next, StateHandler fail) override {
        driver_.log.Line(line, "pre-processing complete");
        // `RewindForSending` gets `fail` itself, so nothing more is done here when it returns
        // false.
        if (AsLine(line).converter.RewindForSending(fail)) StartFeeding(AsLine(line), next, fail);
    }
    void DeleteWorkFile(LineRecord& line) override { AsLine(line).converter.workFile().Delete(); }

    // Submission refuses tasks of these two kinds, but one may lie in the queue directory at start-up.
    void SendBinaryFile(LineRecord& line, StateHandler, StateHandler fail) override {
        line.Fail(CasErrorCode::BadRequest, fail);
    }
    void StartPolledReceive(LineRecord& line, StateHandler, StateHandler fail) override {
        line.Fail(CasErrorCode::BadRequest, fail);
    }

    void ReceiveAfterSend(LineRecord& line) override { line.state = TaskWake; }

    Received ReceiveData(LineRecord& record, ByteSpan buffer) override {
        Line& line = AsLine(record);
        // Goes on through as many blocks as one row needs. A boundary, the end of the call or a
        // lack of data returns at once with no bytes, while the decoder keeps its part of the row
        // for the next call.
        while (!DecodeToEol(line)) {
            if (const std::optional<Received::Kind> other = TakeRingBlock(line)) return {*other};
        }
        const Scanline scanline = line.decoder.TakeLine();
        packed_.clear();
        PackPcxLines(packed_, {&scanline, 1});
        // At most as many bytes as the caller's buffer holds are copied.
        const size_t count = std::min(packed_.size(), buffer.size());
        std::copy_n(packed_.begin(), count, buffer.begin());
        return {Received::Kind::PageData, count};
    }

private:
    Driver& driver_;
    BoardData boards_;
    // Declared after `boards_`, to which its constructor is given a reference, so it is also
    // destroyed first.
    IrqService irqs_;
    // Scratch space shared by all lines, valid only within one call of `ReceiveData`.
    Bytes packed_;
};

constexpr StateHandler kStateTable[] = {FeedWorkFile, AwaitWorkFileSent, RestartWatch};

constexpr HardwareProfile kProfile{
    .deviceType = DeviceType::Brooktrout,
    .hardwareName = "Brooktrout",
    .cfgFileName = "MORVEN.CFG",
    .iniFileName = "MORVEN.INI",
    .binaryFileTransfer = false,
    .polling = false,
    .tiff = true,
    .findPacing = true,
    .receivePollInterval = 1,
    .coverFillCharacter = 0xCD,
    .stateTable = kStateTable,
};

}  // namespace

const BackEnd& TheBackEnd() {
    // Built at the first call and the same object ever after, while the function in it makes a new
    // `Brooktrout` for each driver.
    static const BackEnd backEnd{kProfile, [](Driver& driver) { return std::make_unique<Brooktrout>(driver); }};
    return backEnd;
}

}  // namespace driver::brooktrout
