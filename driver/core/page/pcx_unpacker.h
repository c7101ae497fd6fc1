#pragma once

#include <optional>

#include "driver/core/vocabulary.h"

namespace driver {

/// Turns a PCX picture that comes in blocks into fax scanlines: cut at the fax's width, or padded with white.
class PcxUnpacker {
public:
    /// Takes bytes off `data` until a scanline is complete. Null when they ran out first.
    const Scanline* NextScanline(ByteView& data);

private:
    PcxHeader header_;
    size_t headerBytes_ = 0;
    std::optional<uint8_t> pendingRun_;
    size_t scanlineBytes_ = 0;
    Scanline scanline_{};
};

}  // namespace driver
