/*
 * Merges rows of pixels and finds their runs a word at a time. Swapping the bytes of a word puts
 * its leftmost pixel in the top bit, which relies on the byte order asserted below.
 */
#include "platform/kit/core/run_row.h"

#include <algorithm>
#include <bit>

namespace kit {

static_assert(std::endian::native == std::endian::little);

// There is always a white pixel behind the row, so that its last run has an end.
RunRow::RunRow(uint32_t width) : width_(width), words_(width / 64 + 1), edges_(width + 1) {}

void RunRow::Clear() { std::fill(words_.begin(), words_.end(), 0); }

void RunRow::Merge(ByteView pixels) {
    auto* const own = reinterpret_cast<uint8_t*>(words_.data());
    std::transform(own, own + (width_ + 7) / 8, pixels.data(), own, std::bit_or<>());
    // Drops padding bits, which would otherwise count as black behind the row.
    words_.back() &= Swapped(~(kBlack >> width_ % 64));
}

std::span<const uint16_t> RunRow::Edges() {
    uint16_t* edge = edges_.data();
    uint64_t previous = 0;
    for (size_t i = 0; i < words_.size(); ++i) {
        const uint64_t word = Swapped(words_[i]);
        // A bit is set where a pixel differs from its left neighbour, the first one's being the
        // last pixel of the previous word: 0110 gives edges 1 and 3.
        for (uint64_t changes = word ^ (word >> 1 | previous << 63); changes != 0;) {
            const int x = std::countl_zero(changes);
            *edge++ = static_cast<uint16_t>(64 * i + x);
            changes ^= uint64_t{1} << (63 - x);
        }
        previous = word;
    }
    return {edges_.data(), edge};
}

}  // namespace kit
