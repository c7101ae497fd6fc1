#include "platform/pc/interrupt_controller.h"

#include <bit>

namespace pc {
namespace {

constexpr uint8_t kTimerBit = 1 << 0;
constexpr uint8_t kCascadeBit = 1 << 2;
constexpr uint8_t kSelectRequestRegister = 0x0A;

bool IsMaskPort(uint16_t port) { return port == kMasterMaskPort || port == kSlaveMaskPort; }

}  // namespace

InterruptController::InterruptController(PortBus& bus) {
    chips_[0].mask &= ~(kTimerBit | kCascadeBit);
    bus.Attach(kMasterCommandPort, 2, *this);
    bus.Attach(kSlaveCommandPort, 2, *this);
}

void InterruptController::Raise(uint8_t irq) { chips_.at(irq / 8).requests |= 1 << irq % 8; }

std::optional<uint8_t> InterruptController::Acknowledge() {
    auto& [master, slave] = chips_;
    const std::optional<uint8_t> onSlave = slave.MostUrgent(0);
    const std::optional<uint8_t> onMaster = master.MostUrgent(onSlave ? kCascadeBit : 0);
    if (!onMaster) return std::nullopt;
    master.Take(*onMaster);
    if (!onSlave || 1 << *onMaster != kCascadeBit) return VectorOfIrq(*onMaster);
    slave.Take(*onSlave);
    return VectorOfIrq(8 + *onSlave);
}

std::optional<uint8_t> InterruptController::Chip::MostUrgent(uint8_t cascaded) const {
    const auto input = static_cast<uint8_t>(std::countr_zero(static_cast<uint8_t>((requests | cascaded) & ~mask)));
    return input < std::countr_zero(inService) ? std::optional(input) : std::nullopt;
}

void InterruptController::Chip::Take(uint8_t input) {
    requests &= ~(1 << input);
    inService |= 1 << input;
}

uint8_t InterruptController::ReadPort(uint16_t port) {
    const Chip& chip = ChipAt(port);
    if (IsMaskPort(port)) return chip.mask;
    return chip.showsInService ? chip.inService : chip.requests;
}

void InterruptController::WritePort(uint16_t port, uint8_t value) {
    Chip& chip = ChipAt(port);
    if (IsMaskPort(port)) {
        chip.mask = value;
    } else if (value == kEndOfInterrupt) {
        chip.inService &= chip.inService - 1;  // The lowest bit is the most urgent.
    } else if (value == kSelectInServiceRegister || value == kSelectRequestRegister) {
        chip.showsInService = value == kSelectInServiceRegister;
    }
}

}  // namespace pc
