/*
 * Expands run-length codes into rows of pixels. `DecodeRow` asks `NextRun` for one run after
 * another until the row is full, and `Repeat` lays each out. Codes are read through `Take`, which
 * moves the caller's view forward and fails where too few bytes are left.
 */
#include "mailconv/images/row_decoder.h"

#include <algorithm>

namespace mailconv {
namespace {

// The top two bits of a code's first byte. The other six are a count, or the high part of one.
enum class RowCode { Literal, PatternRun, LongRun, ShortRun };

// Of an entry's 24 bytes the first 8 are read, or 16 with two-byte units.
constexpr size_t kPatternEntrySize = 24;
constexpr size_t kUnitsInPattern = 8;

formats::ByteView Take(formats::ByteView& bytes, size_t count) {
    if (count > bytes.size()) Fail(Status::BadRecord);
    const formats::ByteView taken = bytes.first(count);
    bytes = bytes.subspan(count);
    return taken;
}

uint8_t TakeByte(formats::ByteView& bytes) { return Take(bytes, 1)[0]; }

// Fills `target` with `bytes`, over and over, by doubling what is there.
void Repeat(formats::ByteView bytes, formats::ByteSpan target) {
    size_t filled = std::min(bytes.size(), target.size());
    std::copy_n(bytes.begin(), filled, target.begin());
    // Three bytes for a target of 8 are copied as 3, 3 and 2. `bytes` may be empty only if
    // `target` is too, or the loop would never end.
    for (; filled < target.size(); filled *= 2) {
        std::copy_n(target.begin(), std::min(filled, target.size() - filled), &target[filled]);
    }
}

}  // namespace

RowDecoder::RowDecoder(const BitmapHeader& bitmap, formats::ByteView patterns)
    : rowLength_(RowLength(bitmap)), unitSize_(bitmap.bitsPerPixel <= 8 ? 1 : 2), patterns_(patterns) {}

size_t RowDecoder::RowLength(const BitmapHeader& bitmap) {
    const size_t width = bitmap.width;
    return bitmap.bitsPerPixel == 1 ? (width + 7) / 8 : bitmap.bitsPerPixel * width / 8;
}

formats::ByteView RowDecoder::Pattern(size_t index) const {
    formats::ByteView table = patterns_;
    Take(table, index * kPatternEntrySize);
    return Take(table, kUnitsInPattern * unitSize_);
}

// A first byte of 0xC3 repeats the next unit 3 times; 0x81 and 0x2C repeat it 0x012C, or 300,
// times.
RowDecoder::Run RowDecoder::NextRun(formats::ByteView& codes) const {
    const uint8_t first = TakeByte(codes);
    const RowCode code{first >> 6};
    const uint8_t count = first & 0x3F;
    if (code == RowCode::Literal) return {Take(codes, count * unitSize_), 1};
    if (code == RowCode::ShortRun) return {Take(codes, unitSize_), count};
    const size_t longCount = formats::MakeWord(count, TakeByte(codes));
    return {code == RowCode::PatternRun ? Pattern(TakeByte(codes)) : Take(codes, unitSize_), longCount};
}

void RowDecoder::DecodeRow(formats::ByteView& codes, formats::ByteSpan row) const {
    for (size_t left = rowLength_; left != 0;) {
        const Run run = NextRun(codes);
        // A run is cut at the end of the row and never goes on in the next.
        const size_t length = std::min(run.bytes.size() * run.repeats, left);
        // What does not fit in `row` is still decoded, so that `codes` end up at the next row.
        const size_t kept = std::min(length, row.size());
        Repeat(run.bytes, row.first(kept));
        row = row.subspan(kept);
        left -= length;
    }
}

}  // namespace mailconv
