/*
 * Answers the host's port accesses and takes the board from reset to running software. The host
 * holds the board, writes a loader to address 0 and releases it; the loader's greeting says where
 * the software goes, and a start command then runs it. Commands gather byte by byte in command_
 * until the doorbell hands them over, and replies wait in mailbox_ until the host has read and
 * acknowledged them. An access out of order throws a ProtocolFault, which the two port methods
 * turn into a note in faults_.
 */
#include "platform/boards/satisfaxtion/board.h"

namespace boards::satisfaxtion {
namespace {

using namespace std::chrono_literals;

enum Register : uint16_t {
    kStatus = 0,
    kDoorbell = 1,
    kFifo = 2,
    kMode = 3,
    kEndOfTransfer = 4,
    kAddressLow = 5,
    kAddressMiddle = 6,
    kAddressHigh = 7,
    kControl = 8,
    kData = 9,
    kIrqSelect = 13,
    kIdCounter = 15,
    kInterruptMask = 0x1000,
    kInterruptStatus = 0x1001,
    kInterruptForce = 0x1002,
};

struct PortRange {
    uint16_t offset;
    uint16_t count;
};
// At base 0x240 the board takes 0x240 to 0x24F and 0x1240 to 0x1242. Fits and the constructor
// share this table, so that what is checked is what is attached.
constexpr std::array<PortRange, 2> kPortRanges{{{kStatus, 16}, {kInterruptMask, 3}}};

constexpr uint8_t kReadyBit = 0x01;
constexpr uint8_t kMessageBit = 0x02;
constexpr uint8_t kHoldBit = 0x80;
constexpr uint8_t kRunMode = 2;
constexpr uint8_t kUndrivenBits = 0xF8;
constexpr int16_t kStartCommand = 1;
constexpr size_t kShortestLoader = 32;
// Keeps a host that repeats a bad access in a loop from filling the memory with notes.
constexpr size_t kMaxFaults = 100;

constexpr pc::Time kCommandTime = 50us;
constexpr pc::Time kLoaderStartTime = 2ms;

}  // namespace

bool Board::Fits(const pc::PortBus& bus, uint16_t ioBase) {
    for (const PortRange& range : kPortRanges) {
        // An int, so that a port past 0xFFFF is noticed and not wrapped: base 0xF000 would put the
        // mask at 0x10000, and does not fit.
        for (int port = ioBase + range.offset; port < ioBase + range.offset + range.count; ++port) {
            if (port > UINT16_MAX || !bus.IsFree(static_cast<uint16_t>(port))) return false;
        }
    }
    return true;
}

Board::Board(pc::Pc& pc, Exchange& exchange, int number, uint16_t ioBase)
    : pc_(pc), ioBase_(ioBase), modem_(pc.clock, exchange, number, mailbox_) {
    for (const PortRange& range : kPortRanges) pc.ports.Attach(ioBase + range.offset, range.count, *this);
}

uint8_t Board::ReadPort(uint16_t port) {
    try {
        return Read(port - ioBase_);
    } catch (const ProtocolFault& fault) {
        NoteFault(fault);
        return 0xFF;
    }
}

void Board::WritePort(uint16_t port, uint8_t value) {
    try {
        Write(port - ioBase_, value);
    } catch (const ProtocolFault& fault) {
        NoteFault(fault);
    }
}

void Board::NoteFault(const ProtocolFault& fault) {
    if (faults_.size() < kMaxFaults) faults_.emplace_back(fault.what());
}

uint8_t Board::Read(uint16_t offset) {
    switch (offset) {
        // Reading moves the address on by one, so a block needs its address set only once.
        case kData: return window_.Next();
        case kStatus: return (TakesCommand() ? kReadyBit : 0) | (HasMessage() ? kMessageBit : 0);
        case kFifo: Require(!IsWorking(), "a read of the FIFO while the board is busy"); return mailbox_.ReadByte();
        // A read of the doorbell acknowledges the front message, which must have been read to its
        // end.
        case kDoorbell:
            if (stage_ != Stage::Held) mailbox_.Acknowledge();
            return 0;
        case kEndOfTransfer: return 0;
        case kControl: return control_;
        case kIrqSelect: return kUndrivenBits | irqJumper;
        // Steps by one with each read and wraps from 0xFF to 0.
        case kIdCounter: return defects.idCounterStuck ? idCounter_ : idCounter_++;
        case kInterruptStatus: return InterruptStatus();
        default: throw ProtocolFault("a read of a port that cannot be read");
    }
}

void Board::Write(uint16_t offset, uint8_t value) {
    switch (offset) {
        case kData:
            Require(stage_ != Stage::PoweredOn, "a write to the memory of a board that has not been held");
            window_.Next() = value;
            break;
        case kFifo:
            // Only the first byte needs a ready board; later ones pass because the command has
            // begun.
            Require(TakesCommand() || !command_.empty(), "a command while the board is busy");
            command_.push_back(value);
            break;
        case kDoorbell: RingDoorbell(value); break;
        case kMode: runMode_ = value == kRunMode; break;
        case kEndOfTransfer: EndTransfer(); break;
        case kAddressLow:
        case kAddressMiddle:
        case kAddressHigh: window_.SetAddressByte(offset - kAddressLow, value); break;
        case kControl: Control(value); break;
        case kInterruptMask: interruptMask_ = value; break;
        case kInterruptForce: interruptForce_ = value; break;
        default: throw ProtocolFault("a write to a port that cannot be written");
    }
}

// Active low: with jumper 5, a forced and unmasked 0x20 reads as 0xDF. The mask applies to
// interruptAlwaysAsserted too, and interruptNeverAsserted wins over both.
uint8_t Board::InterruptStatus() const {
    const uint8_t forced = defects.interruptAlwaysAsserted ? 0xFF : interruptForce_;
    return defects.interruptNeverAsserted ? 0xFF : ~(forced & interruptMask_ & 1 << irqJumper);
}

void Board::Control(uint8_t value) {
    control_ = value;
    // Holding the board ends any call and drops messages and half-written commands, but the memory
    // keeps its contents.
    if ((value & kHoldBit) != 0) {
        stage_ = Stage::Held;
        loaderWritten_ = runMode_ = false;
        modem_.Reset();
        modem_.settings = {};
        mailbox_.Clear();
        command_.clear();
    } else if (stage_ == Stage::Held) {
        // Throws before the stage changes, so the board stays held, although control_ already
        // reads back as released.
        Require(loaderWritten_, "a release of the board without a loader");
        stage_ = Stage::Loader;
        workingUntil_ = pc_.clock.now() + kLoaderStartTime;
        const std::array<formats::Le<uint16_t>, 3> greeting{kLoadAddress / pc::kParagraph, 0, memoryParagraphs};
        // Posted at once, but HasMessage hides it until the loader's start time is over.
        if (!defects.loaderSilent) mailbox_.Post({0, ParametersOf(greeting)});
    }
}

void Board::EndTransfer() {
    const MemoryWindow::Transfer& transfer = window_.transfer();
    if (stage_ == Stage::Running) return software_.EndTransfer();
    if (stage_ == Stage::Held) {
        // Judged anew at each end of transfer, so a later write elsewhere while held makes the
        // loader count as missing. Setting an address byte restarts the count, so the bytes must
        // come in one run.
        loaderWritten_ = transfer.start == 0 && transfer.count >= kShortestLoader;
    } else {
        // A second transfer fails here, because the first has already moved the stage to Loaded.
        Require(stage_ == Stage::Loader && transfer.start == kLoadAddress,
                "software where the loader does not want it");
        stage_ = Stage::Loaded;
    }
}

void Board::RingDoorbell(uint8_t value) {
    if (stage_ == Stage::Held) return;
    // Empties command_ before parsing, so that a malformed command cannot stick to the front of
    // the next one.
    const Message command = Message::Parse(std::exchange(command_, {}));
    Require(value == formats::LowByte(command.code), "a doorbell that is not the command's code");
    workingUntil_ = pc_.clock.now() + kCommandTime;
    if (onCommand) onCommand(command);
    if (stage_ != Stage::Running) return StartSoftware(command);
    // Without parameters from Execute, the host gets no response at this point.
    if (auto parameters = software_.Execute(command, defects.largestGrant)) Respond(command, std::move(*parameters));
}

void Board::StartSoftware(const Message& command) {
    Require(stage_ == Stage::Loaded && command.code == kStartCommand, "a command before the software runs");
    stage_ = Stage::Running;
    Respond(command, {});
    // Comes after the response, and the mailbox keeps that order for the host.
    mailbox_.Post({kNotification, {}});
}

void Board::Respond(const Message& command, formats::Bytes parameters) {
    formats::Bytes response = Message{command.code, std::move(parameters)}.ToBytes();
    if (defects.forge) defects.forge(command, response);
    if (!response.empty()) mailbox_.PostBytes(std::move(response));
}

}  // namespace boards::satisfaxtion
