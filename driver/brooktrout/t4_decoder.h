#pragma once

#include <array>
#include <cstdint>

#include "driver/core/vocabulary.h"

namespace driver::brooktrout {

/// Decodes one-dimensional T.4, bit 0 of each byte first, from data that may be cut anywhere.
class T4Decoder {
public:
    /// Takes bytes off the front of `input`. True: an EOL has come, and `TakeLine` is due. False: it needs more.
    [[nodiscard]] bool DecodeToEol(ByteView& input);
    /// The pixels since the EOL before, so a white line where two follow each other.
    Scanline TakeLine();

private:
    bool TakeCodes(ByteView& input);
    bool TakeStrayBit();

    // Read and not yet decoded.
    uint64_t bits_ = 0;
    uint32_t bitCount_ = 0;
    // What has been gathered of fill, an EOL or damage.
    uint16_t codeBits_ = 0;
    uint8_t codeLength_ = 0;

    bool black_ = false;
    uint32_t linePixels_ = 0;
    /// A bit for each pixel at which the colour changes, from the top of each word. The last word is past the line.
    std::array<uint64_t, kScanlinePixels / 64 + 1> edges_{};
};

}  // namespace driver::brooktrout
