#pragma once

#include <cstdint>

namespace driver::brooktrout {

/// What the configuration's device subtype says about the boards.
struct BoardFamily {
    /// The bits of a line's number that count within its board.
    uint8_t channelMask = 0;
    /// The board has ports of its own for its reset, takes firmware, and has a DMA enable bit.
    bool loadable = true;
    /// Programmed I/O moves a ring block at once, not in pieces.
    bool wholeBlocks = false;
    bool hasDma = true;

    static constexpr BoardFamily Of(uint8_t deviceSubtype) {
        switch (deviceSubtype) {
            case 1: return {.loadable = false};
            case 2: return {.channelMask = 3, .wholeBlocks = true};
            case 3: return {.channelMask = 1, .wholeBlocks = true};
            case 4: return {.channelMask = 7, .wholeBlocks = true};
            case 5: return {.loadable = false, .hasDma = false};
            default: return {};
        }
    }

    uint8_t FirstLineOfBoard(uint8_t lineNumber) const { return lineNumber & ~channelMask; }
};

}  // namespace driver::brooktrout
