/*
 * Brings a board from reset to a working fax line. The steps run in a fixed order and build on
 * each other: the loader goes into board memory and is set running, it reports where the main
 * software belongs, and that software is then loaded and started. Version queries, an interrupt
 * test and a line restart follow. Each step returns nothing on success or a failure number, and
 * the first failure ends the start and takes the line out of use.
 */
#include "driver/satisfaxtion/board_start.h"

#include <tuple>

#include "driver/satisfaxtion/call_setup.h"
#include "driver/satisfaxtion/messages.h"

namespace driver::satisfaxtion {
namespace {

/// The number in the failure report.
enum class Failure : uint16_t {
    // For steps that have already put their own message on the console; the report then carries no
    // number.
    AlreadyExplained = 0,
    StartNotWritten = 1,
    StartNotAnswered = 2,
    LoaderVersionNotWritten = 3,
    LoaderVersionNotAnswered = 4,
    TransportVersionNotWritten = 5,
    TransportVersionNotAnswered = 6,
    LoaderSilent = 7,
    InterruptNotSeen = 8,
    LoaderTooShort = 9,
    InterruptNotCleared = 10,
    RestartFailed = 11,
};
using Outcome = std::optional<Failure>;
// An empty outcome is success, so an outcome that tests true is a failure.
constexpr Outcome kPassed;

constexpr uint8_t kHoldProcessor = 0x80;
constexpr uint8_t kRunMode = 2;
constexpr uint8_t kNoIrq = 7;
constexpr size_t kLoaderHeadSize = 32;
constexpr uint16_t kSoftwareStartTicks = 36;

/// What the loader says when it has started. Both values are in paragraphs.
struct LoaderGreeting {
    Le<uint16_t> loadAddress;
    Le<uint16_t> unused;
    Le<uint16_t> memorySize;
};

// The low four bits of this port are expected to go up by one with each read, and may wrap. A
// first value of 0x3C and a last one of 0x33 differ by -9, which masked to four bits is 7, as
// required.
Outcome CheckIdentity(Line& line) {
    constexpr int kFurtherReads = 7;
    const uint8_t first = line.ports.Read(Port::IdCounter);
    uint8_t last = first;
    for (int read = 0; read < kFurtherReads; ++read) last = line.ports.Read(Port::IdCounter);
    if (((last - first) & 0x0F) == kFurtherReads) return kPassed;
    line.driver.console.PutLine("SatisFAXtion board ID error");
    return Failure::AlreadyExplained;
}

dos::File OpenFirmware(Line& line, std::string_view name) {
    Driver& driver = line.driver;
    dos::File file = dos::File::Open(driver.dos.files, std::string(driver.config.queuePath.view()).append(name));
    if (!file) driver.console.PutLine("Cannot open ", name);
    return file;
}

/// A read that fails ends the file.
ByteView NextBlock(Line& line, dos::File& file) { return file.ReadSome(line.dataBuffer).value_or(ByteSpan()); }

// The caller passes the first block because it may have had to inspect it. Every block lies in the
// line's data buffer, so each must be written out before the next is read. The end of the transfer
// is signalled even when there was no data.
void StreamToBoard(Line& line, dos::File& file, ByteView firstBlock) {
    for (ByteView block = firstBlock; !block.empty(); block = NextBlock(line, file)) {
        line.ports.WriteBlock(Port::Data, block);
    }
    line.ports.Write(Port::EndOfTransfer, 0);
}

Outcome LoadLoader(Line& line) {
    dos::File file = OpenFirmware(line, "LOADER.IFP");
    if (!file) return Failure::AlreadyExplained;
    // Read and measured before the processor is held, so a missing or short file leaves the board
    // untouched.
    const ByteView firstBlock = NextBlock(line, file);
    if (firstBlock.size() < kLoaderHeadSize) return Failure::LoaderTooShort;

    BoardPorts& ports = line.ports;
    // The processor is held while its memory is being filled. Reading the port first preserves the
    // other control bits.
    ports.Write(Port::Control, ports.Read(Port::Control) | kHoldProcessor);
    ports.WriteBack(Port::Doorbell);
    ports.SetAddress(0);
    ports.WriteBlock(Port::Data, firstBlock.first(kLoaderHeadSize));
    ports.Write(Port::EndOfTransfer, 0);
    // The head has gone out as a transfer of its own. The address returns to 0 because the whole
    // file follows, head included.
    ports.SetAddress(0);
    StreamToBoard(line, file, firstBlock);
    // Letting go of the processor starts the loader, whose greeting `LoadSoftware` waits for.
    ports.Write(Port::Control, ports.Read(Port::Control) & ~kHoldProcessor);
    return kPassed;
}

Outcome LoadSoftware(Line& line) {
    if (!PollBoard(line, kBoardTicks, [&] { return line.ports.HasMessage(); })) return Failure::LoaderSilent;
    const auto greeting = RecordAt<LoaderGreeting>(ReadMessage(line).parameters());
    // A paragraph is 16 bytes, so 40960 paragraphs make 640 KB. The hundreds and the last two
    // digits are printed separately.
    const unsigned kilobytes = greeting.memorySize * pc::kParagraph / 1024;
    line.driver.console.PutLine("Memory ", kilobytes / 100, TwoDigits(kilobytes), "KB");

    // The loader names a paragraph, the port wants a byte address: 0x2000 becomes 0x20000. It is
    // set once, and the blocks then follow one another.
    line.ports.SetAddress(pc::AddressOf(greeting.loadAddress));
    dos::File file = OpenFirmware(line, "DOWNLOAD.IFP");
    if (!file) return Failure::AlreadyExplained;
    StreamToBoard(line, file, NextBlock(line, file));
    return kPassed;
}

// The block carries the command out and the answer back, so on success the caller finds the
// reply's parameters in it.
Outcome Exchange(Line& line, CommandBlock& block, Failure notWritten, Failure notAnswered) {
    if (!WriteBoardCommand(line, block)) return notWritten;
    return WaitBoardResponse(line, block) ? kPassed : notAnswered;
}

Outcome StartSoftware(Line& line) {
    CommandBlock block(Code::StartSoftware);
    if (const Outcome failure = Exchange(line, block, Failure::StartNotWritten, Failure::StartNotAnswered)) {
        return failure;
    }
    // Not every version of the software says that it is up.
    std::ignore = PollBoard(line, kSoftwareStartTicks, [&] {
        // Responses arriving during this wait are discarded. The notification ends it early; if
        // none comes, the start goes on after the time limit.
        DropBoardResponse(line);
        return TakeUnsolicited(line, Code::Notification);
    });
    return kPassed;
}

Outcome PrintVersion(Line& line, Code code, std::string_view title, Failure notWritten, Failure notAnswered) {
    CommandBlock block(code);
    if (const Outcome failure = Exchange(line, block, notWritten, notAnswered)) return failure;
    const ByteView strings = block.parameters();
    // The reply holds NUL-terminated strings, of which the second is printed. If the first takes 3
    // characters, the second starts at 4. With no NUL in 8 bytes, 9 is cut to 8 and the text is
    // empty.
    const size_t second = std::min(TextUpToNul(strings).size() + 1, strings.size());
    line.driver.console.PutLine(title, TextUpToNul(strings.subspan(second)));
    return kPassed;
}

Outcome PrintLoaderVersion(Line& line) {
    return PrintVersion(line, Code::LoaderVersion, "Resident Loader ", Failure::LoaderVersionNotWritten,
                        Failure::LoaderVersionNotAnswered);
}

Outcome PrintTransportVersion(Line& line) {
    const Outcome failure = PrintVersion(line, Code::TransportVersion, "Transfer Agent ",
                                         Failure::TransportVersionNotWritten, Failure::TransportVersionNotAnswered);
    if (!failure) line.driver.console.NewLine();
    return failure;
}

Outcome TestInterrupt(Line& line) {
    if (line.driver.microChannel) return kPassed;
    BoardPorts& ports = line.ports;
    const uint8_t irq = ports.Read(Port::IrqSelect) & 0x07;
    // IRQ 5 gives 0x20. With no IRQ the bit is 0, and both checks below pass without testing
    // anything.
    const uint8_t bit = irq == kNoIrq ? 0 : 1 << irq;
    ports.Write(Port::InterruptMask, bit);
    ports.Write(Port::InterruptForce, bit);
    // Status lines are active low: a forced interrupt must read 0 here, and must read 1 again once
    // the force is withdrawn.
    if ((ports.Read(Port::InterruptStatus) & bit) != 0) return Failure::InterruptNotSeen;
    ports.Write(Port::InterruptForce, 0);
    if ((ports.Read(Port::InterruptStatus) & bit) != bit) return Failure::InterruptNotCleared;
    ports.Write(Port::InterruptMask, bit);
    ports.Write(Port::Mode, kRunMode);
    return kPassed;
}

// The present state serves as both next and failure state, so neither outcome names a different
// one. Only the result tells them apart.
Outcome StartLine(Line& line) { return RestartLine(line, line.state, line.state) ? kPassed : Failure::RestartFailed; }

void Report(Line& line, Failure failure) {
    // `InterruptNotSeen`, for example, appears as 0008.
    const std::string code = failure == Failure::AlreadyExplained ? "" : HexWord(static_cast<uint16_t>(failure));
    line.driver.console.PutLine("Unable to reset board ", HexWord(line.ports.ioBase()), " ", code);
}

}  // namespace

bool InitBoard(Line& line) {
    for (const auto step : {CheckIdentity, LoadLoader, LoadSoftware, StartSoftware, PrintLoaderVersion,
                            PrintTransportVersion, TestInterrupt, StartLine}) {
        if (const Outcome failure = step(line)) {
            // The back end's loops over active lines, shutdown among them, pass over this board
            // from here on.
            line.active = false;
            Report(line, *failure);
            return false;
        }
    }
    return true;
}

}  // namespace driver::satisfaxtion
