#pragma once

#include <span>

#include "driver/core/vocabulary.h"

namespace driver {

/// Appends the scanlines as PCX run-length data, each by itself. In PCX, black is 0.
inline void PackPcxLines(Bytes& out, std::span<const Scanline> lines) {
    for (const Scanline& line : lines) PackPcxRow(out, line, 0xFF);
}

}  // namespace driver
