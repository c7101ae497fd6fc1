#pragma once

#include "platform/pc/clock.h"
#include "platform/pc/interrupt_controller.h"
#include "platform/pc/port_bus.h"

namespace pc {

constexpr uint16_t kTimerCounterPort = 0x40;
constexpr uint16_t kTimerControlPort = 0x43;
constexpr uint8_t kLatchTimerCounter = 0x00;

/// Channel 0 of the 8253: it counts down from 65536 once in each tick and then raises IRQ 0.
class IntervalTimer final : public PortDevice {
public:
    IntervalTimer(Clock& clock, PortBus& bus, InterruptController& controller);

    /// The latched count, low byte first.
    uint8_t ReadPort(uint16_t port) override;
    void WritePort(uint16_t port, uint8_t value) override;

private:
    void StartPeriod();

    Clock& clock_;
    InterruptController& controller_;
    Alarm periodEnd_;
    Time periodStart_{};
    uint16_t latched_ = 0;
};

}  // namespace pc
