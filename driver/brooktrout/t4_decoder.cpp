#include "driver/brooktrout/t4_decoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "formats/t4_codes.h"

namespace driver::brooktrout {
namespace {

static_assert(std::endian::native == std::endian::little);

constexpr uint8_t kEolLength = kT4EolZeros + 1;
constexpr uint8_t kLongestStrayCode = 24;
constexpr uint64_t kFirstPixel = uint64_t{1} << 63;

/// What the next bits begin with: its run, and in the low four bits its length.
using Entry = uint16_t;
using DecodeTable = std::array<Entry, 1 << kT4LongestCode>;
constexpr Entry MakeEntry(int run, int length) { return static_cast<Entry>(run << 4 | length); }
constexpr Entry kEightZeros = MakeEntry(0xFFF, 8);

constexpr DecodeTable MakeDecodeTable(const T4CodeTable& codes) {
    DecodeTable table{};
    table.fill(kEightZeros);
    for (size_t entry = 0; entry < codes.size() + kT4ExtendedCodes.size(); ++entry) {
        const T4Code code = entry < codes.size() ? codes[entry] : kT4ExtendedCodes[entry - codes.size()];
        for (size_t bits = code.bits; bits < table.size(); bits += 1 << code.length) {
            table[bits] = MakeEntry(T4RunOfEntry(static_cast<int>(entry)), code.length);
        }
    }
    return table;
}
constexpr DecodeTable kDecodeTables[] = {MakeDecodeTable(kWhiteCodeTable), MakeDecodeTable(kBlackCodeTable)};

/// Tops the bits up with whole bytes. Above them it may leave bits of the bytes that come next.
void Refill(uint64_t& bits, uint32_t& count, ByteView& input) {
    const size_t taken = std::min<size_t>((63 - count) / 8, input.size());
    uint64_t word = 0;
    if (input.size() >= sizeof word) {
        std::memcpy(&word, input.data(), sizeof word);
    } else {
        for (size_t i = 0; i < taken; ++i) word |= uint64_t{input[i]} << 8 * i;
    }
    bits |= word << count;
    count += 8 * taken;
    input = input.subspan(taken);
}

}  // namespace

bool T4Decoder::DecodeToEol(ByteView& input) {
    for (;;) {
        if (codeLength_ == 0 && !TakeCodes(input)) return false;
        if (bitCount_ == 0) Refill(bits_, bitCount_, input);
        if (bitCount_ == 0) return false;
        if (TakeStrayBit()) return true;
    }
}

// True when it stops at bits that begin no code, false when the input ends first.
bool T4Decoder::TakeCodes(ByteView& input) {
    // Copies, so that they stay in registers.
    ByteView rest = input;
    uint64_t bits = bits_;
    uint32_t count = bitCount_;
    uint32_t pixel = linePixels_;
    bool black = black_;
    bool starved = false;
    for (;;) {
        if (count < kT4LongestCode) Refill(bits, count, rest);
        const Entry entry = kDecodeTables[black][bits % DecodeTable().size()];
        const uint32_t length = entry % 16, run = entry / 16;
        starved = length > count;
        if (starved || entry == kEightZeros) break;
        bits >>= length;
        count -= length;
        pixel = std::min<uint32_t>(pixel + run, kScanlinePixels);
        if (run >= kT4MakeupStep) continue;
        edges_[pixel / 64] ^= kFirstPixel >> pixel % 64;
        black = !black;
    }
    input = rest;
    bits_ = bits;
    bitCount_ = count;
    linePixels_ = pixel;
    black_ = black;
    return !starved;
}

// True when the bit ends an EOL.
bool T4Decoder::TakeStrayBit() {
    codeBits_ = static_cast<uint16_t>(codeBits_ << 1 | (bits_ & 1));
    bits_ >>= 1;
    --bitCount_;
    codeLength_ = std::min<uint8_t>(codeLength_ + 1, kLongestStrayCode);
    const bool eol = codeLength_ >= kEolLength && codeBits_ == 1;
    if (eol || (codeLength_ == kLongestStrayCode && codeBits_ != 0)) codeBits_ = codeLength_ = 0;
    return eol;
}

Scanline T4Decoder::TakeLine() {
    if (black_) edges_[linePixels_ / 64] ^= kFirstPixel >> linePixels_ % 64;
    Scanline line;
    uint64_t colourBefore = 0;
    for (size_t word = 0; word < kScanlinePixels / 64; ++word) {
        // A pixel is black when the edges up to it are odd in number.
        uint64_t pixels = edges_[word];
        for (int distance = 1; distance < 64; distance *= 2) pixels ^= pixels >> distance;
        pixels ^= colourBefore;
        colourBefore = -(pixels & 1);
        pixels = __builtin_bswap64(pixels);
        std::memcpy(&line[word * sizeof pixels], &pixels, sizeof pixels);
    }
    edges_ = {};
    linePixels_ = 0;
    black_ = false;
    return line;
}

}  // namespace driver::brooktrout
