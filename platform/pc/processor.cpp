#include "platform/pc/processor.h"

#include <algorithm>
#include <utility>

namespace pc {
namespace {

using namespace std::chrono_literals;

constexpr Time kPortAccess = 2us;
constexpr Time kEnablingInterrupts = 5us;

}  // namespace

Processor::Processor(Clock& clock, PortBus& ports, InterruptController& controller)
    : clock_(clock), ports_(ports), controller_(controller) {
    clock_.Attach(*this);
}

Processor::~Processor() { clock_.Detach(*this); }

uint8_t Processor::ReadPort(uint16_t port) {
    const uint8_t value = ports_.Read(port);
    Spend(kPortAccess);
    return value;
}

void Processor::WritePort(uint16_t port, uint8_t value) {
    ports_.Write(port, value);
    Spend(kPortAccess);
}

void Processor::WritePortWord(uint16_t port, uint16_t value) {
    ports_.Write(port, formats::LowByte(value));
    WritePort(port + 1, formats::HighByte(value));
}

void Processor::ReadPortBlock(uint16_t port, formats::ByteSpan block) {
    for (uint8_t& value : block) value = ports_.Read(port);
    Spend(kPortAccess * std::ssize(block));
}

void Processor::WritePortBlock(uint16_t port, formats::ByteView block) {
    for (const uint8_t value : block) ports_.Write(port, value);
    Spend(kPortAccess * std::ssize(block));
}

void Processor::SetInterruptsEnabled(bool enabled) {
    const bool wereEnabled = std::exchange(interruptsEnabled_, enabled);
    if (enabled && !wereEnabled) Spend(kEnablingInterrupts);
}

void Processor::CallAsInterrupt(Vector vector, Registers& registers) {
    if (vector == nullptr) return;
    const InterruptsDisabled inHandler(*this);
    (*vector)(registers);
}

void Processor::WaitForDevices() { Spend(std::clamp(clock_.NextAlarm() - clock_.now(), kPortAccess, kTick)); }

void Processor::TakePendingInterrupts() {
    while (poweredOn_ && interruptsEnabled_ && controller_.HasRequest()) {
        const std::optional<uint8_t> number = controller_.Acknowledge();
        if (!number) return;
        Registers interrupted;
        interruptsEnabled_ = false;
        CallAsInterrupt(vectors_[*number], interrupted);
        // Not through SetInterruptsEnabled: this loop takes the next one, so a burst of them needs no stack.
        interruptsEnabled_ = true;
    }
}

}  // namespace pc
