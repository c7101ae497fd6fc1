/*
 * Reads a page's bits from the lowest of each byte up, in two modes. `TakeCode` looks up runs and
 * paints them until it meets bits that begin no code; `SeekEol` then goes bit by bit to the next
 * EOL, which completes the line.
 */
#include "platform/boards/t4/t4_decoder.h"

#include <algorithm>

#include "formats/t4_codes.h"

namespace boards {
namespace {

using namespace formats;

constexpr int16_t kNoCode = -1;

struct Meaning {
    int16_t run = kNoCode;
    uint8_t length = 8;  // The zeros that no code begins with.
};

/// By the next bits of the stream.
using Lookup = std::array<Meaning, 1 << kT4LongestCode>;

Lookup MakeLookup(const T4CodeTable& codes) {
    Lookup lookup;
    int entry = 0;
    const auto enter = [&](const T4Code& code) {
        const Meaning meaning{static_cast<int16_t>(T4RunOfEntry(entry++)), code.length};
        // The bits after a code can be anything, so a 4-bit code fills every 16th entry. `entry`
        // counts on from one table into the next.
        for (size_t bits = code.bits; bits < lookup.size(); bits += 1 << code.length) lookup[bits] = meaning;
    };
    std::for_each(codes.begin(), codes.end(), enter);
    std::for_each(kT4ExtendedCodes.begin(), kT4ExtendedCodes.end(), enter);
    return lookup;
}

const Lookup kWhiteLookup = MakeLookup(kWhiteCodeTable);
const Lookup kBlackLookup = MakeLookup(kBlackCodeTable);

}  // namespace

void T4Decoder::Decode(ByteView bytes, std::vector<Scanline>& lines) {
    for (const uint8_t byte : bytes) {
        bits_ |= uint32_t{byte} << bitCount_;
        bitCount_ += 8;
        while (bitCount_ > 0) {
            if (seekingEol_) {
                SeekEol(lines);
            } else if (!TakeCode()) {
                break;
            }
        }
    }
}

bool T4Decoder::TakeCode() {
    const Meaning meaning = (black_ ? kBlackLookup : kWhiteLookup)[bits_ % kWhiteLookup.size()];
    // Bits that have not come read as zeros, so a meaning holds only once its full length is
    // there.
    if (meaning.length > bitCount_) return false;
    if (meaning.run == kNoCode) {
        seekingEol_ = true;
        return true;
    }
    bits_ >>= meaning.length;
    bitCount_ -= meaning.length;
    Paint(meaning.run);
    return true;
}

void T4Decoder::SeekEol(std::vector<Scanline>& lines) {
    const bool one = (bits_ & 1) != 0;
    bits_ >>= 1;
    --bitCount_;
    if (one && zeros_ == kT4EolZeros) {
        if (lineBegun_) lines.push_back(line_);
        line_ = {};
        pixel_ = 0;
        lineBegun_ = black_ = seekingEol_ = false;
    }
    // The count stops at its limit, so the fill before an EOL may be of any length.
    zeros_ = one ? 0 : std::min(zeros_ + 1, kT4EolZeros);
}

void T4Decoder::Paint(int run) {
    const int end = std::min<int>(pixel_ + run, kScanlinePixels);
    if (black_) {
        for (int pixel = pixel_; pixel < end; pixel = (pixel | 7) + 1) {
            // Works byte by byte: pixels 3 to 9 set 0x1F in the first byte and 0xC0 in the second.
            line_[pixel / 8] |= 0xFF >> pixel % 8 & 0xFF00 >> std::min(end - pixel / 8 * 8, 8);
        }
    }
    pixel_ = end;
    lineBegun_ = true;
    // A make-up code is followed by another code of the same colour.
    if (run < kT4MakeupStep) black_ = !black_;
}

}  // namespace boards
