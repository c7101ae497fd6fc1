#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/kit/core/page.h"

namespace kit {

/// One row of bilevel pixels, for work on its black runs. It is held in 64-bit words, since most of a page is white.
class RunRow {
public:
    explicit RunRow(uint32_t width);

    void Clear();
    /// Adds the black of a row of the same width.
    void Merge(ByteView pixels);
    /// Makes the pixels from `begin` up to `end` black. There is at least one.
    void Paint(uint32_t begin, uint32_t end) {
        size_t word = begin / 64;
        uint64_t mask = kBlack >> begin % 64;
        for (; word < (end - 1) / 64; ++word, mask = kBlack) words_[word] |= Swapped(mask);
        words_[word] |= Swapped(mask & kBlack << (63 - (end - 1) % 64));
    }

    ByteView pixels() const { return {reinterpret_cast<const uint8_t*>(words_.data()), (width_ + 7) / 8}; }
    /// Where each black run begins and ends, in pairs. Valid until the next call.
    std::span<const uint16_t> Edges();

private:
    static constexpr uint64_t kBlack = UINT64_MAX;

    /// Between a word as it lies in memory and one whose top bit is its leftmost pixel.
    static uint64_t Swapped(uint64_t word) { return __builtin_bswap64(word); }

    uint32_t width_;
    std::vector<uint64_t> words_;
    std::vector<uint16_t> edges_;
};

}  // namespace kit
