#include "platform/pc/interval_timer.h"

namespace pc {

IntervalTimer::IntervalTimer(Clock& clock, PortBus& bus, InterruptController& controller)
    : clock_(clock), controller_(controller), periodEnd_(clock) {
    bus.Attach(kTimerCounterPort, 1, *this);
    bus.Attach(kTimerControlPort, 1, *this);
    StartPeriod();
}

void IntervalTimer::StartPeriod() {
    periodStart_ = clock_.now();
    periodEnd_.Set(kTick, [this] {
        controller_.Raise(0);
        StartPeriod();
    });
}

uint8_t IntervalTimer::ReadPort(uint16_t /*port*/) {
    const auto value = static_cast<uint8_t>(latched_);
    latched_ >>= 8;
    return value;
}

void IntervalTimer::WritePort(uint16_t port, uint8_t value) {
    if (port == kTimerControlPort && value == kLatchTimerCounter) {
        latched_ = static_cast<uint16_t>(-((clock_.now() - periodStart_) * 0x10000 / kTick));
    }
}

}  // namespace pc
