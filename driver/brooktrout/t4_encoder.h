#pragma once

#include <span>

#include "driver/core/vocabulary.h"

namespace driver::brooktrout {

struct T4Options {
    bool lsbFirst = false;    ///< Each byte is filled from bit 0 up, not from bit 7 down.
    bool doubleDle = false;   ///< A full byte of 10h is written twice.
    bool alignedEol = false;  ///< Each line ends with an EOL that ends a byte. Otherwise it only ends with a byte.
    bool leadingEol = false;  ///< Each line begins with what is an EOL when bit 0 comes first.
};

/// Pixels that alternate take nine bits a pair, which is the most.
constexpr size_t kRoomForAnyT4Line = 1024;

/// Codes the scanlines into `output` and returns the bytes written. With `alignedEol`, at least `minimum` bytes of a
/// line come before the byte that ends its EOL. If they fill `output`, which holds four bytes at least, one white line
/// stands in for them all.
size_t EncodeT4Lines(ByteSpan output, T4Options options, size_t minimum, std::span<const Scanline> lines);

}  // namespace driver::brooktrout
