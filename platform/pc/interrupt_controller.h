#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/pc/port_bus.h"

namespace pc {

constexpr uint8_t kIrqCount = 16;
constexpr uint16_t kMasterCommandPort = 0x20, kMasterMaskPort = 0x21;
constexpr uint16_t kSlaveCommandPort = 0xA0, kSlaveMaskPort = 0xA1;
constexpr uint8_t kEndOfInterrupt = 0x20;
constexpr uint8_t kSelectInServiceRegister = 0x0B;

constexpr uint8_t VectorOfIrq(uint8_t irq) { return irq < 8 ? 0x08 + irq : 0x70 + irq - 8; }

/// The two cascaded 8259s, as the BIOS sets them up: edge-triggered, and only the timer and the cascade unmasked.
class InterruptController final : public PortDevice {
public:
    explicit InterruptController(PortBus& bus);

    /// A device signals on its line. The request is kept until the processor takes it.
    void Raise(uint8_t irq);

    bool HasRequest() const { return (chips_[0].Unmasked() | chips_[1].Unmasked()) != 0; }
    /// Puts the most urgent request in service and gives its vector, unless one as urgent is in service.
    std::optional<uint8_t> Acknowledge();

    uint8_t ReadPort(uint16_t port) override;
    void WritePort(uint16_t port, uint8_t value) override;

private:
    struct Chip {
        uint8_t mask = 0xFF;
        uint8_t requests = 0;
        uint8_t inService = 0;
        bool showsInService = false;

        uint8_t Unmasked() const { return requests & ~mask; }
        std::optional<uint8_t> MostUrgent(uint8_t cascaded) const;
        void Take(uint8_t input);
    };

    Chip& ChipAt(uint16_t port) { return chips_[port < kSlaveCommandPort ? 0 : 1]; }

    std::array<Chip, 2> chips_{};
};

}  // namespace pc
