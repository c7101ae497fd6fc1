#pragma once

#include <cstdint>
#include <stdexcept>

#include "formats/bytes.h"

namespace pc {

constexpr uint32_t kParagraph = 16;

/// The physical address at which a segment begins.
constexpr uint32_t AddressOf(uint16_t segment) { return segment * kParagraph; }

/// The first megabyte. It holds what must have a physical address: DMA buffers, the EMS page frame, a text screen.
class Memory {
public:
    formats::ByteSpan At(uint32_t address, size_t size) {
        if (address >= windowAddress_ && address + size <= windowAddress_ + window_.size()) {
            return window_.subspan(address - windowAddress_, size);
        }
        if (address + size > bytes_.size()) throw std::out_of_range("access beyond the first megabyte");
        return {bytes_.data() + address, size};
    }

    /// Lays other memory over a range, as an expanded memory board does. An empty window takes it away.
    void SetWindow(uint32_t address, formats::ByteSpan window) {
        windowAddress_ = address;
        window_ = window;
    }

private:
    static constexpr size_t kSize = 1 << 20;
    // Not 0, so that code which forgets to clear its memory shows.
    static constexpr uint8_t kPowerOnContent = 0xA5;

    formats::Bytes bytes_ = formats::Bytes(kSize, kPowerOnContent);
    uint32_t windowAddress_ = 0;
    formats::ByteSpan window_;
};

}  // namespace pc
