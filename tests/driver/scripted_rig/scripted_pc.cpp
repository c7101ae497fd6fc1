/*
 * Runs the real driver on a simulated PC against a back end that takes its answers from a `Script`
 * and writes into it what the driver asked for. `MakeBackEnd` gives the driver a factory for
 * `ScriptedHardware`, whose methods pass pages through the page converter into the work file and
 * read them back when the file is sent. Outcomes and arrivals are used up from the front, so a
 * test queues them before the step that needs them. The methods of `ScriptedPc` drive this from
 * outside: they configure, install, submit, and put lines into states by hand.
 */
#include "tests/driver/scripted_rig/scripted_pc.h"

#include <stdexcept>

#include "driver/core/page/page_converter.h"
#include "driver/core/page/pcx_lines.h"

namespace support {
namespace {

using namespace driver;

void PackScanline(Bytes& out, const Scanline& scanline) { PackPcxLines(out, {&scanline, 1}); }

// The converter is built on the line record it sits in. As a member it is constructed after the
// `LineRecord` base, so the record it refers to is complete by then.
struct ScriptedLine : LineRecord {
    using LineRecord::LineRecord;
    PageConverter converter{*this, {.codeScanline = PackScanline, .textRestartsLineCount = true}};
};

// The cast is unchecked. It holds because `BuildLineRecords` fills the driver's list with
// `ScriptedLine` objects and nothing else.
PageConverter& ConverterOf(LineRecord& line) { return static_cast<ScriptedLine&>(line).converter; }

bool IsBinary(const LineRecord& line) { return line.header.transferType == TransferType::BinaryFile; }

// The two handlers differ only in the timer they leave, 1 or 2, so the line shows which of them
// ran last.
void FirstOwnState(LineRecord& line) { line.timer = 1; }
void LastOwnState(LineRecord& line) { line.timer = 2; }
constexpr StateHandler kOwnStates[] = {FirstOwnState, LastOwnState};

class ScriptedHardware final : public HardwareInterface {
public:
    ScriptedHardware(Driver& driver, Script& script) : driver_(driver), script_(script) {}

    uint32_t BuildLineRecords() override {
        for (uint8_t number = 0; number < kMaxLines; ++number) {
            const auto block = driver_.config.Line<BrooktroutLineConfig>(number);
            LineRecord& line = *driver_.lines.emplace_back(std::make_unique<ScriptedLine>(driver_, number));
            if (block.head.present != 0) ActivateLine(line, block.head, block.stationId, block.modemRate);
        }
        while (!driver_.lines.empty() && !driver_.lines.back()->active) driver_.lines.pop_back();
        return driver_.layout.lineData();
    }
    bool InitBoards() override { return script_.boardsWork; }
    void ShutdownBoards() override { ++script_.shutdowns; }
    void HardwareTick() override {}
    bool CheckLineStatus(LineRecord& line) override {
        Called(line);
        return script_.lineReady;
    }
    void LineIdleHook(LineRecord& line) override { Called(line); }

    void RestartLine(LineRecord& line, StateHandler next, StateHandler /*fail*/) override {
        Called(line);
        ++script_.restarts;
        line.state = next;
    }

    void OpenWorkFile(LineRecord& line, StateHandler next, StateHandler fail) override {
        Called(line);
        // The success state is set before the open, so that `Fail` has the last word when the open
        // does not work.
        line.state = next;
        if (!ConverterOf(line).Open()) line.Fail(DosErrorCode(driver_.dos), fail);
    }

    void SetDataFormat(LineRecord& line, StateHandler next, StateHandler /*fail*/, DataFormat format) override {
        Called(line);
        ConverterOf(line).SetDataFormat(next, format);
    }

    void ConvertSendData(LineRecord& line, StateHandler next, StateHandler fail, ByteView data) override {
        Called(line);
        // A binary file's bytes go past the converter to the newest entry of `binaryFiles`.
        // `SendBinaryFile` makes that entry and has to come first, as `back()` needs one.
        if (!IsBinary(line)) return ConverterOf(line).ConvertSendData(next, fail, data);
        Append(script_.binaryFiles.back(), data);
        line.state = next;
    }

    void EndWorkPage(LineRecord& line, StateHandler next, StateHandler fail) override {
        Called(line);
        ConverterOf(line).EndWorkPage(next, fail);
    }

    void SendBinaryFile(LineRecord& line, StateHandler next, StateHandler /*fail*/) override {
        Called(line);
        script_.binaryFiles.emplace_back();
        line.state = next;
    }

    // Plays the whole call in one step: it reads every page back from the work file, then applies
    // the next outcome. An outcome of an error with `pagesSent` 1 still records all pages in
    // `calls`, sets the header's count to 1 and then fails the line. Without an outcome the line
    // keeps `next`, and its count is not touched.
    void StartWorkFileSend(LineRecord& line, StateHandler next, StateHandler fail) override {
        Called(line);
        // Leaving here records no call and uses up no outcome, which stays for the next attempt.
        if (!ConverterOf(line).RewindForSending(fail)) return;
        // `Dial` runs before the first read, so a work file that breaks off still leaves a call
        // with the pages read so far.
        if (!ReadPages(ConverterOf(line).workFile(), Dial(line))) return line.Fail(DosErrorCode(driver_.dos), fail);
        line.state = next;
        line.timeoutSum = 0;
        line.endOfJob = script_.callsEnd;
        if (script_.outcomes.empty()) return;
        const auto [status, pagesSent] = script_.outcomes.front();
        script_.outcomes.pop_front();
        line.header.pagesSent = pagesSent;
        if (IsError(status)) line.Fail(status, fail);
    }

    void DeleteWorkFile(LineRecord& line) override {
        Called(line);
        ConverterOf(line).workFile().Delete();
    }

    // The slot moves from `taskSlot` to `receiveSlot`, which leaves `taskSlot` at 0. The line then
    // goes on in the state that the script names, not in `next`.
    void StartPolledReceive(LineRecord& line, StateHandler /*next*/, StateHandler /*fail*/) override {
        Called(line);
        Dial(line);
        line.receiveSlot = std::exchange(line.taskSlot, 0);
        line.controlHandle.Close();
        line.ClearEvent();
        line.state = script_.polledReception;
    }

    void ReceiveAfterSend(LineRecord& /*line*/) override { ++script_.receivesAfterSend; }

    Received ReceiveData(LineRecord& line, ByteSpan buffer) override {
        Called(line);
        if (script_.arrivals.empty()) return {};
        // This has to be a copy, because `pop_front` destroys the element before its bytes are
        // used.
        const auto [kind, bytes] = script_.arrivals.front();
        script_.arrivals.pop_front();
        if (bytes.size() > buffer.size()) throw std::logic_error("an arrival is at most one block");
        std::copy(bytes.begin(), bytes.end(), buffer.begin());
        return {kind, bytes.size()};
    }

private:
    // The state that is running is the one that asks.
    void Called(const LineRecord& line) {
        // Methods that change `line.state` must call this first, or the new state would be noted
        // as the caller. Calls from states A, A, B, A are noted as A, B, A. The run is shared by
        // all lines, so two lines that take turns break up each other's runs.
        if (script_.callers.empty() || script_.callers.back() != line.state) script_.callers.push_back(line.state);
    }

    // The reference points into `calls` and holds only until the next call is added.
    Script::Call& Dial(LineRecord& line) {
        driver_.clock.MarkConnected(line);
        script_.calls.push_back(
            {line.lineNumber, std::string(line.header.phoneNumber.view()), driver_.dos.pc.clock.now()});
        return script_.calls.back();
    }

    // Gives false as soon as a read or a page change fails. A page that breaks off in a read stays
    // in `rawPages` without a partner in `pages`, so the two lists can then differ in length by
    // one.
    static bool ReadPages(WorkFile& file, Script::Call& call) {
        while (file.HasPage()) {
            Bytes& raw = call.rawPages.emplace_back();
            for (Block buffer; !file.AtPageEnd();) {
                const std::optional<ByteSpan> block = file.Read(buffer);
                if (!block) return false;
                Append(raw, *block);
            }
            call.pages.push_back(UnpackRows(raw));
            if (!file.NextPage()) return false;
        }
        return true;
    }

    Driver& driver_;
    Script& script_;
};

}  // namespace

ScriptedPc::ScriptedPc(const pc::Equipment& equipment) : FaxPc(ownClock, equipment) { MakeBackEnd(); }

ScriptedPc::ScriptedPc(const pc::Equipment& equipment, std::shared_ptr<ScratchDirectory> usedDrive)
    : FaxPc(ownClock, equipment, std::move(usedDrive)) {
    MakeBackEnd();
}

void ScriptedPc::MakeBackEnd() {
    backEnd.profile = {.deviceType = DeviceType::Brooktrout,
                       .hardwareName = "Scripted",
                       .cfgFileName = "TEST.CFG",
                       .iniFileName = "TEST.INI",
                       .binaryFileTransfer = true,
                       .polling = true,
                       .tiff = true,
                       .findPacing = true,
                       .receivePollInterval = 18,
                       .coverFillCharacter = '=',
                       .stateTable = kOwnStates};
    // The factory refers to this object's `script`, so a driver that is made again goes on with
    // the same queues and counts.
    backEnd.make = [this](Driver& driver) { return std::make_unique<ScriptedHardware>(driver, script); };
}

void ScriptedPc::Configure(std::string_view system, size_t lines) {
    std::string ini = "[system]\ndevicetype=brooktrout\nqueuepath=C:\\FAX\\\n" + std::string(system) + "\n";
    for (size_t line = 0; line < lines; ++line) {
        ini += "[line" + std::to_string(line) + "]\ntransmit=enable\nreceive=enable\nsid=\"Head Office\"\n";
    }
    drive.Write("TEST.INI", ini);
}

void ScriptedPc::Install(std::string_view system, std::string_view commandLine, size_t lines) {
    Configure(system, lines);
    if (Run(commandLine) != 0) throw std::runtime_error(dos.screen);
    // At the PC's 18.2 ticks a second this is about 30 seconds.
    RunTicks(550);
}

ControlFile ScriptedPc::Complete(const ControlFile& task) {
    const int16_t slot = Submit(task);
    if (slot < 0) throw std::runtime_error("submit gave " + std::to_string(slot));
    return AwaitLog(slot);
}

// The arrivals replace those left from an earlier reception. Events and job flags are cleared
// before the state is entered, so that it does not start with those of the job before.
void ScriptedPc::Receive(StateHandler state, std::deque<Script::Arrival> arrivals) {
    script.arrivals = std::move(arrivals);
    Line().ClearEvent();
    Line().ClearJobFlags();
    Enter(state);
    if (!RunUntil([this] { return IsAtRest(Line()); })) throw std::runtime_error("the line stays busy");
}

void ScriptedPc::Enter(StateHandler state, size_t line) {
    Line(line).state = state;
    Line(line).timer = 0;
    // The wake comes last, when the state and the timer it is to run with are in place.
    resident->scheduler.Wake(Line(line));
}

void ScriptedPc::FailFrom(dos::FileCall call, const std::string& pathEnd, int spared, dos::Error error) {
    dos.files.fault = [=](dos::FileCall made, std::string_view path) mutable {
        // The count goes down only for calls that match, since `&&` stops before it otherwise.
        // With `spared` 2, the first two matching calls find 2 and 1 and pass; the third finds 0
        // and fails, as do those after it. The lambda is mutable because it keeps its own count.
        return made == call && path.ends_with(pathEnd) && spared-- <= 0 ? error : dos::Error::None;
    };
}

}  // namespace support
