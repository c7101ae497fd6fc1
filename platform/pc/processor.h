#pragma once

#include <array>
#include <cstdint>

#include "formats/bytes.h"
#include "platform/pc/clock.h"
#include "platform/pc/interrupt_controller.h"
#include "platform/pc/port_bus.h"
#include "platform/pc/registers.h"

namespace pc {

constexpr uint8_t kDivideErrorInterrupt = 0x00;

/// What code sees of the processor. Each operation costs virtual time, and hardware interrupts are taken only then.
class Processor final : public Interruptible {
public:
    Processor(Clock& clock, PortBus& ports, InterruptController& controller);
    Processor(const Processor&) = delete;
    Processor& operator=(const Processor&) = delete;
    ~Processor();

    uint8_t ReadPort(uint16_t port);
    void WritePort(uint16_t port, uint8_t value);
    /// The low byte goes to `port` and the high byte to the next one, as the bus splits it for an 8-bit card.
    void WritePortWord(uint16_t port, uint16_t value);
    /// Repeated transfers on one port.
    void ReadPortBlock(uint16_t port, formats::ByteSpan block);
    void WritePortBlock(uint16_t port, formats::ByteView block);

    bool interruptsEnabled() const { return interruptsEnabled_; }
    void SetInterruptsEnabled(bool enabled);

    Vector GetVector(uint8_t number) const { return vectors_[number]; }
    void SetVector(uint8_t number, Vector vector) { vectors_[number] = vector; }

    /// Runs a handler with interrupts disabled, and gives the caller its interrupt flag back.
    void CallAsInterrupt(Vector vector, Registers& registers);
    void Interrupt(uint8_t number, Registers& registers) { CallAsInterrupt(vectors_[number], registers); }

    /// The running code takes this long.
    void Spend(Time span) {
        if (!poweredOn_) return;
        clock_.Advance(span);
        if (interruptsEnabled_) clock_.DeliverInterrupts();
    }

    /// The running code waits, with interrupts enabled, until some device has done something.
    void WaitForDevices();

    /// No interrupt is taken any more, so that what is hooked can be destroyed.
    void PowerOff() { poweredOn_ = false; }

    void TakePendingInterrupts() override;

private:
    Clock& clock_;
    PortBus& ports_;
    InterruptController& controller_;
    std::array<Vector, 256> vectors_{};
    bool interruptsEnabled_ = true;
    bool poweredOn_ = true;
};

/// Disables interrupts for a scope, and then puts the flag back as it was.
class InterruptsDisabled {
public:
    explicit InterruptsDisabled(Processor& cpu) : cpu_(cpu), wereEnabled_(cpu.interruptsEnabled()) {
        cpu_.SetInterruptsEnabled(false);
    }
    InterruptsDisabled(const InterruptsDisabled&) = delete;
    InterruptsDisabled& operator=(const InterruptsDisabled&) = delete;
    ~InterruptsDisabled() { cpu_.SetInterruptsEnabled(wereEnabled_); }

private:
    Processor& cpu_;
    bool wereEnabled_;
};

}  // namespace pc
