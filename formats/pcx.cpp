#include "formats/pcx.h"

#include <bit>
#include <cstring>

namespace formats {
namespace {

// Pages are mostly long white runs, so this compares eight bytes at a time.
const uint8_t* EndOfRun(const uint8_t* start, const uint8_t* end) {
    static_assert(std::endian::native == std::endian::little);
    const uint64_t pattern = *start * 0x0101010101010101ULL;
    const uint8_t* next = start + 1;
    for (; end - next >= 8; next += 8) {
        uint64_t word = 0;
        std::memcpy(&word, next, sizeof word);
        if (word != pattern) return next + std::countr_zero(word ^ pattern) / 8;
    }
    while (next != end && *next == *start) ++next;
    return next;
}

}  // namespace

void PackPcxRow(Bytes& out, ByteView row, uint8_t flip) {
    const size_t start = out.size();
    out.resize(start + 2 * row.size());
    uint8_t* target = out.data() + start;
    const uint8_t* const end = row.data() + row.size();
    for (const uint8_t* run = row.data(); run != end;) {
        const uint8_t* next = EndOfRun(run, end - run > kPcxLongestRun ? run + kPcxLongestRun : end);
        const uint8_t value = *run ^ flip;
        // The count is always written and then kept or not: a branch here would be unpredictable.
        *target = static_cast<uint8_t>(kPcxRunMark + (next - run));
        target += static_cast<int>(next - run > 1) | static_cast<int>(IsPcxRunCount(value));
        *target++ = value;
        run = next;
    }
    out.resize(target - out.data());
}

}  // namespace formats
