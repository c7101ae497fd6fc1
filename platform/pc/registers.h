#pragma once

#include <cstdint>
#include <functional>

#include "formats/bytes.h"

namespace pc {

struct FarAddress {
    uint16_t segment = 0;
    uint16_t offset = 0;
};

/// What a software interrupt is given and gives back.
struct Registers {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0;
    bool carry = false;
    formats::ByteSpan buffer;  ///< The memory that the call's pointer registers address.
    FarAddress resumeAt;       ///< For a processor fault: the instruction that caused it.

    uint8_t ah() const { return formats::HighByte(ax); }
    uint8_t al() const { return formats::LowByte(ax); }
    uint8_t bl() const { return formats::LowByte(bx); }
    uint8_t ch() const { return formats::HighByte(cx); }
    uint8_t cl() const { return formats::LowByte(cx); }
    uint8_t dh() const { return formats::HighByte(dx); }
    uint8_t dl() const { return formats::LowByte(dx); }
};

using InterruptHandler = std::function<void(Registers&)>;

/// An entry of the interrupt vector table. Its handler must live as long as it is hooked. Null is 0000:0000.
using Vector = const InterruptHandler*;

}  // namespace pc
