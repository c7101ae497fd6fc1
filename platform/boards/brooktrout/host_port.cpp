/*
 * Turns the host's reads and writes of four ports into commands for the interpreter, and queued
 * events into what the host reads back. Data and parameter writes gather until a byte reaches the
 * code port; TakeCommand then checks its sequence bit and passes on the whole. In the other
 * direction the front of events_ waits for its time, becomes pending, is read, and leaves the
 * queue when acknowledged, which lets the next one show. Most breaches of the order are noted as
 * faults without stopping the exchange.
 */
#include "platform/boards/brooktrout/host_port.h"

#include <utility>

#include "formats/text.h"

namespace boards::brooktrout {
namespace {

using formats::HexByte;

enum Register : uint16_t { kCode, kData, kParameter, kStatus };

constexpr uint8_t kEventPending = 0x80, kBusy = 0x40, kHasParameter = 0x20, kAttention = 0x04, kDmaEnable = 0x01;
constexpr uint8_t kTopBit = 0x80;
constexpr size_t kMostFaults = 20;

}  // namespace

HostPort::HostPort(pc::Pc& machine, uint16_t address, uint8_t irq, bool hasDmaEnable, Interpreter interpreter)
    : machine_(machine),
      address_(address),
      irq_(irq),
      hasDmaEnable_(hasDmaEnable),
      interpreter_(std::move(interpreter)),
      nextEvent_(machine.clock) {}

uint8_t HostPort::ReadPort(uint16_t port) {
    switch (port - address_) {
        case kCode: return ReadEventCode();
        case kData: return ReadData();
        // The parameter can be seen both before and after the event code is read. 0xFF also stands
        // for no parameter; while the event is pending, kHasParameter tells the two apart.
        case kParameter: return showing_ == Showing::Nothing ? 0xFF : events_.front().event.parameter.value_or(0xFF);
        default: return Status();
    }
}

void HostPort::WritePort(uint16_t port, uint8_t value) {
    switch (port - address_) {
        case kCode: TakeCommand(value); break;
        case kData:
            if (written_.empty()) {
                if (attention && !loading) Fault("block written while the channel asks for attention");
                readBeforeBlock_ = read_;
            }
            written_.push_back(value);
            break;
        case kParameter: parameter_ = value; break;
        default:
            if (!hasDmaEnable_) return Fault("status port written, which has no DMA enable bit");
            dmaEnabled_ = (value & kDmaEnable) != 0;
    }
}

uint8_t HostPort::Status() const {
    uint8_t status = (busy() ? kBusy : 0) | (attention ? kAttention : 0) | (dmaEnabled_ ? kDmaEnable : 0);
    if (showing_ == Showing::Pending) status |= kEventPending | (events_.front().event.parameter ? kHasParameter : 0);
    return status;
}

uint8_t HostPort::ReadEventCode() {
    if (showing_ != Showing::Pending) {
        Fault("event code read while none is pending");
        return 0;
    }
    showing_ = Showing::Read;
    eventBytesRead_ = 0;
    read_[events_.front().event.code] = true;
    if (events_.front().offersData) offerRead_ = true;
    return events_.front().event.code | eventBit_;
}

uint8_t HostPort::ReadData() {
    if (showing_ == Showing::Read && eventBytesRead_ < events_.front().event.block.size()) {
        return events_.front().event.block[eventBytesRead_++];
    }
    if (showing_ == Showing::Read || offered_.empty()) {
        Fault("data read where there are none");
        return 0xFF;
    }
    // Reported once for each offer, not for each byte.
    if (!std::exchange(offerRead_, true)) Fault("data read before the event that offers them");
    const uint8_t byte = offered_.front();
    offered_.pop_front();
    return byte;
}

void HostPort::TakeCommand(uint8_t byte) {
    // 0x91 is code 0x11 with the sequence bit set, after which a clear bit is due.
    const uint8_t code = byte & ~kTopBit, sequenceBit = byte & kTopBit;
    if (busy()) Fault("command " + HexByte(code) + " written while busy");
    // The exception lasts for one command: the first to come uses it up, whether it is a reset or
    // not.
    const bool freshStart = std::exchange(driverStarting_, false) && code == Command::Reset && sequenceBit == 0;
    if (sequenceBit_.value_or(sequenceBit) != sequenceBit && !freshStart)
        Fault("wrong sequence bit in " + HexByte(byte));
    // The next bit follows from the one received, not the one expected, so a single slip gives one
    // fault and not one for each later command.
    sequenceBit_ = sequenceBit ^ kTopBit;
    StayBusy(busyAfterEachCommand);
    // Acknowledgements leave before written_ is taken, so one that comes in the middle of a block
    // does not disturb it.
    if (code == Command::Acknowledge) return Acknowledge();

    const Command command{code, parameter_, std::exchange(written_, {})};
    readBeforeCommand_ = command.block.empty() ? read_ : readBeforeBlock_;
    if (trace) trace->push_back(command);
    // Set before Interpret, so the fatal command itself has no effect, though the trace has it.
    if (diesAtCommand == code) dead = true;
    // While the channel asks for attention, 11h and then 00h answer it. An 11h that is followed by anything else was
    // meant for the channel itself, which may or may not take it there, unless a reset has come to clear it.
    if (std::exchange(paused_, false)) {
        if (command.code == Command::Resume) {
            attention = false;
            return;
        }
        // The 11h held back is carried out first; the command at hand then goes on below.
        if (command.code != Command::Reset) Interpret({Command::Pause});
    }
    if (attention && command == Command{Command::Pause}) {
        paused_ = true;
        return;
    }
    if (attentionAfterEachBlock && !command.block.empty()) attention = true;
    Interpret(command);
}

void HostPort::Interpret(const Command& command) {
    if (dead || interpreter_(command)) return;
    Fault("command " + HexByte(command.code) + " with parameter " + HexByte(command.parameter) + " and " +
          std::to_string(command.block.size()) + " bytes is not in order");
}

bool HostPort::ReadSinceAsked(uint8_t code) {
    const bool wasRead = readBeforeCommand_[code];
    // Both records are cleared, so one reading of an event cannot vouch for two commands.
    read_[code] = readBeforeCommand_[code] = false;
    return wasRead;
}

void HostPort::Acknowledge() {
    if (showing_ != Showing::Read) return Fault("acknowledgement without an event");
    const Event& event = events_.front().event;
    // The host echoes the code with the event's current bit: code 0x05 takes 0x05 or 0x85, by
    // turns. A wrong echo is a fault, but the event goes all the same.
    if (parameter_ != (event.code | eventBit_)) Fault("wrong acknowledgement " + HexByte(parameter_));
    if (eventBytesRead_ != event.block.size()) Fault("block of event " + std::to_string(event.code) + " left unread");
    // `event` refers into the queue and must not be used after this.
    events_.pop_front();
    showing_ = Showing::Nothing;
    eventBit_ ^= kTopBit;
    ShowNextEvent();
}

// The delay counts from the posting, not from the previous acknowledgement: an event due after 1
// ms that has waited 5 ms behind another is shown as soon as that one goes.
void HostPort::Post(Event event, pc::Time delay) { Enqueue({std::move(event), machine_.clock.now() + delay}); }

void HostPort::Offer(formats::ByteView data, Event offer) {
    if (dead) return;
    offered_.assign(data.begin(), data.end());
    offerRead_ = false;
    Enqueue({.event = std::move(offer), .due = machine_.clock.now() + kEventDelay, .offersData = true});
}

void HostPort::Enqueue(Posted posted) {
    if (dead) return;
    events_.push_back(std::move(posted));
    // If an older event is in the queue, its alarm or its acknowledgement leads on to this one.
    if (events_.size() == 1) ShowNextEvent();
}

void HostPort::ShowNextEvent() {
    if (events_.empty()) return;
    if (const pc::Time wait = events_.front().due - machine_.clock.now(); wait > pc::Time::zero()) {
        return nextEvent_.Set(wait, [this] { ShowNextEvent(); });
    }
    showing_ = Showing::Pending;
    // With an IRQ number out of range no interrupt is raised, and the host has to poll the status
    // port.
    if (irq_ < pc::kIrqCount) machine_.irqs.Raise(irq_);
}

// The event bit, the expected sequence bit and the attention flag survive this.
void HostPort::Clear() {
    events_.clear();
    nextEvent_.Cancel();
    showing_ = Showing::Nothing;
    written_.clear();
    paused_ = false;
    offered_.clear();
    read_.reset();
    readBeforeCommand_.reset();
    loading = false;
}

void HostPort::Reboot() {
    Clear();
    // TakeCommand stores the next expected bit before it interprets a command, so a reboot caused
    // by that command still clears it.
    sequenceBit_.reset();
    dmaEnabled_ = false;
}

void HostPort::Fault(const std::string& what) {
    if (faults_.size() < kMostFaults) faults_.push_back("channel " + formats::HexWord(address_) + ": " + what);
}

}  // namespace boards::brooktrout
