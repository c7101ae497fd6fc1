#pragma once

#include <cstdint>
#include <vector>

#include "formats/bytes.h"
#include "formats/fax_page.h"

namespace boards {

/// Turns the bytes of a page's `Data` frames, cut anywhere, back into its lines. Each page needs a new decoder.
class T4Decoder {
public:
    /// Appends each line whose EOL has come. An EOL that follows another ends no line. A line that is too short is
    /// filled with white, one that is too long is cut, and a damaged one is white from the damage on.
    void Decode(formats::ByteView bytes, std::vector<formats::Scanline>& lines);

private:
    bool TakeCode();
    void SeekEol(std::vector<formats::Scanline>& lines);
    void Paint(int run);

    uint32_t bits_ = 0;
    int bitCount_ = 0;
    bool seekingEol_ = false;
    int zeros_ = 0;

    formats::Scanline line_{};
    bool lineBegun_ = false;
    int pixel_ = 0;
    bool black_ = false;
};

}  // namespace boards
