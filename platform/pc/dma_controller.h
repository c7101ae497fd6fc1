#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/pc/memory.h"
#include "platform/pc/port_bus.h"

namespace pc {

constexpr uint8_t kDmaChannels = 8;

/// The two 8237s with their page registers, for single transfers at rising addresses. Channels 0 to 3 move bytes, and
/// 5 to 7 words. An address does not carry into the page: it wraps. A channel masks itself at the end of its count.
class DmaController final : public PortDevice {
public:
    DmaController(PortBus& bus, Memory& memory);

    /// A card asks for a run of transfers. False when the channel is masked, is set up for the other direction, or
    /// comes to the end of its count first.
    [[nodiscard]] bool ReadMemory(uint8_t channel, formats::ByteSpan target);
    [[nodiscard]] bool WriteMemory(uint8_t channel, formats::ByteView source);

    /// Nothing can be read back.
    uint8_t ReadPort(uint16_t) override { return 0xFF; }
    void WritePort(uint16_t port, uint8_t value) override;

private:
    struct Channel {
        bool masked = true;
        uint8_t mode = 0;
        uint8_t page = 0;
        uint16_t address = 0;
        uint16_t count = 0;  // One less than the transfers to go.
    };
    /// Given each stretch of memory in turn, with the bytes that came before it.
    using Mover = std::function<void(formats::ByteSpan stretch, size_t done)>;

    bool Transfer(uint8_t number, uint8_t mode, size_t size, const Mover& move);
    void WriteRegister(size_t chip, uint16_t index, uint8_t value);

    Memory& memory_;
    std::array<Channel, kDmaChannels> channels_{};
    std::array<bool, 2> highByteNext_{};
};

}  // namespace pc
