#include "driver/brooktrout/t4_encoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "formats/t4_codes.h"

namespace driver::brooktrout {
namespace {

static_assert(std::endian::native == std::endian::little);

constexpr uint8_t kDle = 0x10;
constexpr Scanline kWhiteLine{};

/// The makeup code of a run, if it has one, and its terminating code.
struct RunCode {
    uint32_t bits = 0;
    uint32_t length = 0;
};
using RunCodes = std::array<RunCode, kScanlinePixels + 1>;

constexpr RunCodes InitT4Table(const T4CodeTable& table) {
    RunCodes codes{};
    for (int run = 0; run < std::ssize(codes); ++run) {
        const T4Code makeup = run < kT4MakeupStep ? T4Code("") : table[T4MakeupEntry(run)];
        const T4Code terminating = table[run % kT4MakeupStep];
        codes[run].bits = makeup.bits | terminating.bits << makeup.length;
        codes[run].length = makeup.length + terminating.length;
    }
    return codes;
}
constexpr RunCodes kRunCodes[] = {InitT4Table(kWhiteCodeTable), InitT4Table(kBlackCodeTable)};

/// Writes bit 0 first, a word at a time, so it needs eight bytes beyond the last that it fills.
class BitWriter {
public:
    explicit BitWriter(uint8_t* target) : start_(target), next_(target) {}

    void Put(uint32_t bits, uint32_t length) {
        pending_ |= uint64_t{bits} << count_;
        count_ += length;
        std::memcpy(next_, &pending_, sizeof pending_);
        next_ += count_ / 8;
        pending_ >>= count_ / 8 * 8;
        count_ %= 8;
    }

    /// The runs of a line alternate in colour, from white.
    void EncodeT4Run(size_t run) {
        Put(kRunCodes[colour_][run].bits, kRunCodes[colour_][run].length);
        colour_ ^= 1;
    }

    size_t fullBytes() const { return next_ - start_; }
    bool insideByte() const { return count_ != 0; }

private:
    uint8_t* start_;
    uint8_t* next_;
    uint64_t pending_ = 0;
    uint32_t count_ = 0;
    size_t colour_ = 0;
};

constexpr uint64_t ReverseBitsOfEachByte(uint64_t word) {
    word = (word & 0x5555555555555555) << 1 | (word >> 1 & 0x5555555555555555);
    word = (word & 0x3333333333333333) << 2 | (word >> 2 & 0x3333333333333333);
    return (word & 0x0F0F0F0F0F0F0F0F) << 4 | (word >> 4 & 0x0F0F0F0F0F0F0F0F);
}

BitWriter EncodeRuns(BitWriter writer, const Scanline& line) {
    size_t runStart = 0;
    uint64_t pixelBefore = 0;
    for (size_t first = 0; first < kScanlinePixels; first += 64) {
        uint64_t pixels = 0;
        std::memcpy(&pixels, &line[first / 8], sizeof pixels);
        pixels = ReverseBitsOfEachByte(pixels);
        for (uint64_t edges = pixels ^ (pixels << 1 | pixelBefore); edges != 0; edges &= edges - 1) {
            const size_t edge = first + std::countr_zero(edges);
            writer.EncodeT4Run(edge - runStart);
            runStart = edge;
        }
        pixelBefore = pixels >> 63;
    }
    writer.EncodeT4Run(kScanlinePixels - runStart);
    return writer;
}

/// Takes bytes for as long as they fit, and counts them all.
class Output {
public:
    explicit Output(ByteSpan room) : room_(room) {}

    void Put(ByteView bytes) {
        if (size_ + bytes.size() <= room_.size()) std::copy(bytes.begin(), bytes.end(), room_.begin() + size_);
        size_ += bytes.size();
    }
    void Put(uint8_t byte) { Put({&byte, 1}); }
    void PutDoublingDle(ByteView bytes) {
        for (const uint8_t byte : bytes) {
            Put(byte);
            if (byte == kDle) Put(byte);
        }
    }

    size_t size() const { return size_; }

private:
    ByteSpan room_;
    size_t size_ = 0;
};

void EncodeLine(Output& output, T4Options options, size_t minimum, const Scanline& line) {
    std::array<uint8_t, kRoomForAnyT4Line> coded;
    BitWriter writer(coded.data());
    // The codes go on at bit 4 of the second byte, whichever way that is filled.
    if (options.leadingEol) writer.Put(0, options.lsbFirst ? 12 : 11);
    writer = EncodeRuns(writer, line);
    if (options.alignedEol) writer.Put(0, kT4EolZeros);

    const ByteSpan bytes(coded.data(), writer.fullBytes() + 1);
    if (!options.lsbFirst) std::transform(bytes.begin(), bytes.end(), bytes.begin(), ReverseBitsOfEachByte);
    if (options.leadingEol) bytes[1] |= 0x08;

    const size_t start = output.size();
    const ByteView fullBytes = bytes.first(writer.fullBytes());
    options.doubleDle ? output.PutDoublingDle(fullBytes) : output.Put(fullBytes);
    if (options.alignedEol) {
        while (output.size() - start < minimum) output.Put(0);
        output.Put(options.lsbFirst ? 0x80 : 0x01);
    } else if (writer.insideByte()) {
        output.Put(bytes.back());
    }
}

}  // namespace

size_t EncodeT4Lines(ByteSpan output, T4Options options, size_t minimum, std::span<const Scanline> lines) {
    Output coded(output);
    for (const Scanline& line : lines) EncodeLine(coded, options, minimum, line);
    if (coded.size() < output.size()) return coded.size();

    Output substitute(output);
    EncodeLine(substitute, {.lsbFirst = options.lsbFirst, .alignedEol = options.alignedEol}, 0, kWhiteLine);
    return substitute.size();
}

}  // namespace driver::brooktrout
