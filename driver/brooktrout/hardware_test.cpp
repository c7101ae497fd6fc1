#include "driver/brooktrout/hardware_test.h"

#include <numeric>
#include <string>

#include "driver/brooktrout/board_report.h"
#include "driver/brooktrout/board_state.h"
#include "driver/brooktrout/events.h"
#include "driver/brooktrout/irq_service.h"

namespace driver::brooktrout {
namespace {

/// The numbers are shown to the user.
enum class Failure {
    None = 0,
    NoReset = 1,
    DownloadTimeOut = 2,
    CannotOpenFirmware = 3,
    CannotReadFirmware = 4,
    DownloadRejected = 5,
    PcmSetup = 6,
    NoBoardInfo = 7,
    ConfigurationTimeOut = 8,
    BadIrq = 9,
    BadDmaChannel = 10,
    NoFirstLine = 11,
};

constexpr uint16_t kResetPauseTicks = 18;
constexpr uint32_t kReplyTicks = 182;
constexpr uint32_t kDownloadTicks = 1092;

constexpr uint16_t kBoardBaseMask = 0xFFF0;
constexpr uint8_t kHoldBoard = 0x5E;
constexpr uint8_t kStartBoard = 0x56;
constexpr uint8_t kHighestSmallCpu = 15;
constexpr uint8_t kCascadeDmaChannel = 4;

Failure Explain(Line& line, Failure failure, const auto&... message) {
    line.driver.console.PutLine(message...);
    return failure;
}

Answer RunBoardStateOnce(Line& line) {
    const pc::InterruptsDisabled likeAnInterrupt(line.cpu);
    return line.boardStateHandler(line, kNoEvent);
}

/// Keeps the line's chain going until the condition holds. False when the time is up first.
bool WaitUntil(Line& line, auto condition) {
    const Deadline deadline = line.driver.clock.After(kReplyTicks);
    while (!condition()) {
        if (line.driver.clock.Reached(deadline)) return false;
        if (RunBoardStateOnce(line) == Answer::Stop && !condition()) line.cpu.WaitForDevices();
    }
    return true;
}

Failure CheckSettings(Line& line) {
    if (!IsUsableIrq(line.irq)) return Explain(line, Failure::BadIrq, "IRQ ", line.irq, " is out of range");
    if (line.dmaChannel >= pc::kDmaChannels || (line.dmaChannel == kCascadeDmaChannel && !line.programmedIo)) {
        return Explain(line, Failure::BadDmaChannel, "DMA channel ", line.dmaChannel, " is out of range");
    }
    const uint8_t first = line.boards.family.FirstLineOfBoard(line.lineNumber);
    if (line.driver.lines[first]->active) return Failure::None;
    return Explain(line, Failure::NoFirstLine, "Line ", first, ", the first of this board, is not configured");
}

void ResetBoard(Line& line) {
    const uint16_t controlPort = line.ioBase & kBoardBaseMask;
    const uint16_t wiringPort = controlPort + 3;
    line.driver.clock.WaitTicks(kResetPauseTicks);
    line.cpu.WritePort(controlPort, kHoldBoard);
    for (const uint8_t value : {0x00, 0xFF, 0x00}) line.cpu.WritePort(wiringPort, value);
    line.driver.clock.WaitTicks(kResetPauseTicks);
    line.cpu.WritePort(controlPort, kStartBoard);
    line.cpu.WritePortWord(wiringPort, line.irq << 4 | line.dmaChannel);
}

Failure AwaitReset(Line& line) {
    if (!line.boards.family.loadable) return Failure::None;
    if (line.boards.family.FirstLineOfBoard(line.lineNumber) == line.lineNumber) ResetBoard(line);
    return WaitUntil(line, [&] { return line.resetSeen; }) ? Failure::None : Failure::NoReset;
}

/// The firmware file on its way into the ring.
class Firmware {
public:
    explicit Firmware(Line& line) : line_(line) {
        for (const char* name : {line.boards.identity.cpu > kHighestSmallCpu ? "FX164.PEX" : "FX16.PEX", "TR114.PEX"}) {
            file_ = dos::File::Open(line.driver.dos.files, std::string(line.driver.config.queuePath.view()) + name);
            if (file_) break;
        }
    }

    bool IsOpen() const { return static_cast<bool>(file_); }
    uint16_t checksum() const { return checksum_; }

    /// Commits the next block, or the marker at the end. False when the read fails.
    bool FeedBlock() {
        const std::optional<ByteSpan> data = file_.ReadSome(line_.ring.producer().data);
        if (!data) return false;
        if (data->empty()) {
            file_.Close();
            line_.driver.console.NewLine();
            line_.ring.CommitMarker(false);
            return true;
        }
        byteTotal_ += data->size();
        line_.driver.console.Put("\r", byteTotal_);
        checksum_ = std::accumulate(data->begin(), data->end(), checksum_);
        line_.ring.CommitData(data->size());
        return true;
    }

private:
    Line& line_;
    dos::File file_;
    uint32_t byteTotal_ = 0;
    uint16_t checksum_ = 0;
};

Failure Download(Line& line) {
    if (!line.boards.family.loadable) return Failure::None;
    Firmware firmware(line);
    if (!firmware.IsOpen()) return Explain(line, Failure::CannotOpenFirmware, "Cannot open TR114.PEX");
    const Deadline deadline = line.driver.clock.After(kDownloadTicks);
    line.boardStateHandler = DownloadSetMode;
    while (!line.BoardIsIdle()) {
        const Answer answer = RunBoardStateOnce(line);
        if (firmware.IsOpen() && !line.ring.full()) {
            if (!firmware.FeedBlock()) return Explain(line, Failure::CannotReadFirmware, "Cannot read TR114.PEX");
        } else if (answer == Answer::Stop) {
            line.cpu.WaitForDevices();
        }
        if (line.driver.clock.Passed(deadline)) return Failure::DownloadTimeOut;
    }
    line.driver.console.PutLine("Firmware checksum=", HexWord(firmware.checksum()));
    if (line.downloadStatus == 0) return Failure::None;
    return Explain(line, Failure::DownloadRejected, "Download failure status=", line.downloadStatus);
}

Failure Configure(Line& line) {
    line.boardStateHandler = ResetChannel;
    if (!WaitUntil(line, [&] { return line.BoardIsIdle(); })) return Failure::ConfigurationTimeOut;
    PrintIdentity(line.driver.console, line.boards.identity);
    // The chain does not wait for the board's verdict on the PCM set-up.
    WaitUntil(line, [&] { return !line.pcmResultWanted; });
    if (line.pcmResult == 0) return Failure::None;
    return Explain(line, Failure::PcmSetup, "PCM setup failure code=", line.pcmResult);
}

Failure Report(Line& line) {
    line.infoSeen = false;
    IssueBoardCommand(line, Command::GetBoardInfo, 0);
    if (!WaitUntil(line, [&] { return line.infoSeen; })) return Failure::NoBoardInfo;
    PrintBoardInfo(line.driver.console, line.boards.info, line.boards.family);
    return Failure::None;
}

}  // namespace

bool InitLine(Line& line) {
    for (const auto step : {CheckSettings, AwaitReset, Download, Configure, Report}) {
        const Failure failure = step(line);
        if (failure == Failure::None) continue;
        if (!line.BoardIsIdle()) StopBoardState(line);
        line.driver.console.PutLine("Brooktrout initialization failure addr=", HexWord(line.commandPort()),
                                    " code=", static_cast<int>(failure));
        return false;
    }
    return true;
}

}  // namespace driver::brooktrout
