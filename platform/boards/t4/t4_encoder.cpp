/*
 * Codes scanlines as T.4, filling each byte from its lowest bit. The three functions share no
 * state: a `BitWriter` lives for one call, and each call ends with an EOL that completes a byte,
 * so their output can simply be joined.
 */
#include "platform/boards/t4/t4_encoder.h"

#include <bit>

#include "formats/t4_codes.h"

namespace boards {
namespace {

using namespace formats;

constexpr int kEolsAtPageEnd = 6;
constexpr int kWidth = kScanlinePixels;

class BitWriter {
public:
    explicit BitWriter(Bytes& out) : out_(out) {}

    void Put(uint32_t bits, int length) {
        pending_ |= bits << count_;
        for (count_ += length; count_ >= 8; count_ -= 8) {
            out_.push_back(static_cast<uint8_t>(pending_));
            pending_ >>= 8;
        }
    }
    void Put(const T4Code& code) { Put(code.bits, code.length); }

    /// With as much fill as makes it end a byte.
    void PutEol() {
        Put(0, kT4EolZeros);
        // Brings `count_` to 7, so that the 1 completes the byte: from 3 bits pending, the 11
        // zeros lead to 6 and one more to 7.
        Put(0, 7 - count_);
        Put(1, 1);
    }

private:
    Bytes& out_;
    uint32_t pending_ = 0;
    int count_ = 0;
};

int EndOfRun(const Scanline& line, int pixel, bool black) {
    const uint8_t colour = black ? 0xFF : 0x00;
    size_t byte = pixel / 8;
    // A bit is set where the pixel has the other colour; those before `pixel` are masked out.
    auto others = static_cast<uint8_t>((line[byte] ^ colour) & 0xFF >> pixel % 8);
    while (others == 0) {
        if (++byte == line.size()) return kWidth;
        others = line[byte] ^ colour;
    }
    return static_cast<int>(byte) * 8 + std::countl_zero(others);
}

}  // namespace

void AppendT4PageStart(Bytes& out) { BitWriter(out).PutEol(); }

void AppendT4Line(Bytes& out, const Scanline& line) {
    BitWriter writer(out);
    bool black = false;
    for (int pixel = 0; pixel < kWidth; black = !black) {
        const T4CodeTable& codes = black ? kBlackCodeTable : kWhiteCodeTable;
        // A line starts with white, so one that begins black gets a white run of 0. A run of 130
        // goes as the codes for 128 and 2.
        const int run = EndOfRun(line, pixel, black) - pixel;
        if (run >= kT4MakeupStep) writer.Put(codes[T4MakeupEntry(run)]);
        writer.Put(codes[run % kT4MakeupStep]);
        pixel += run;
    }
    writer.PutEol();
}

void AppendT4PageEnd(Bytes& out) {
    BitWriter writer(out);
    for (int eol = 0; eol < kEolsAtPageEnd; ++eol) writer.PutEol();
}

}  // namespace boards
