#include "platform/kit/core/ccitt.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "formats/t4_codes.h"
#include "platform/kit/core/run_row.h"

namespace kit {
namespace {

using formats::T4Code;

// A row's run list: where its bits change, the first time from 0 to 1, and then its width.
using Changes = std::vector<uint16_t>;

constexpr T4Code kEol = "000000000001";
constexpr T4Code kPassMode = "0001";
constexpr T4Code kHorizontalMode = "001";
// For a change from three pixels left of the one above it to three pixels right.
constexpr std::array<T4Code, 7> kVerticalModes = {"0000010", "000010", "010", "1", "011", "000011", "0000011"};
constexpr int kVerticalReach = 3;
constexpr int kLongestMakeup = 2560;

class CodeWriter {
public:
    void Put(T4Code code) {
        pending_ |= uint32_t{code.bits} << pendingBits_;
        for (pendingBits_ += code.length; pendingBits_ >= 8; pendingBits_ -= 8, pending_ >>= 8)
            bytes_.push_back(pending_);
    }

    // Runs with an even number are white.
    void PutRun(size_t number, int length) {
        const formats::T4CodeTable& codes = number % 2 == 0 ? formats::kWhiteCodeTable : formats::kBlackCodeTable;
        while (length >= formats::kT4MakeupStep) {
            const size_t entry = formats::T4MakeupEntry(std::min(length, kLongestMakeup));
            Put(entry < codes.size() ? codes[entry] : formats::kT4ExtendedCodes[entry - codes.size()]);
            length -= formats::T4RunOfEntry(static_cast<int>(entry));
        }
        Put(codes[length]);
    }

    void PutAlignedEol() {
        pendingBits_ += (8 - (pendingBits_ + kEol.length) % 8) % 8;
        Put(kEol);
    }

    Bytes Finish() {
        if (pendingBits_ > 0) bytes_.push_back(pending_);
        return std::move(bytes_);
    }

private:
    Bytes bytes_;
    uint32_t pending_ = 0;
    int pendingBits_ = 0;
};

template <typename Handler>
void ForEachRunList(const CodedPage& page, Handler handle) {
    Changes changes;
    for (size_t offset = 0; offset < page.data.size(); offset += sizeof(uint16_t)) {
        std::memcpy(&changes.emplace_back(), &page.data[offset], sizeof(uint16_t));
        if (changes.back() != page.size.width()) continue;
        handle(changes);
        changes.clear();
    }
}

// The names are those of ITU-T T.6: a0 is how far the row is coded, a1 and a2 are its next changes, and b1 and b2 are
// the next changes of the row above that go the same way.
void CodeAgainst(const Changes& above, const Changes& row, CodeWriter& out) {
    const auto at = [](const Changes& changes, size_t i) -> int { return changes[std::min(i, changes.size() - 1)]; };
    size_t a = 0;
    size_t b = 0;
    for (int a0 = -1; a0 < row.back();) {
        while (above[b] <= a0) ++b;
        const size_t sameWay = b + (a + b) % 2;
        const int a1 = at(row, a), a2 = at(row, a + 1), b1 = at(above, sameWay), b2 = at(above, sameWay + 1);
        if (b2 < a1) {
            out.Put(kPassMode);
            a0 = b2;
        } else if (std::abs(a1 - b1) <= kVerticalReach) {
            out.Put(kVerticalModes[a1 - b1 + kVerticalReach]);
            a0 = a1;
            ++a;
        } else {
            out.Put(kHorizontalMode);
            out.PutRun(a++, a1 - std::max(a0, 0));
            out.PutRun(a++, a2 - a1);
            a0 = a2;
        }
    }
}

}  // namespace

Bytes RasterToRuns(const CodedPage& page) {
    const auto width = static_cast<uint16_t>(page.size.width());
    Bytes lists;
    const auto append = [&](std::span<const uint16_t> words) {
        formats::Append(lists, {reinterpret_cast<const uint8_t*>(words.data()), words.size_bytes()});
    };
    RunRow row(width);
    for (uint32_t y = 0; y < page.size.height(); ++y) {
        row.Clear();
        row.Merge(page.RasterRow(y));
        const auto edges = row.Edges();
        append(edges);
        if (edges.empty() || edges.back() != width) append({&width, 1});
    }
    return lists;
}

Bytes RunsToT4(const CodedPage& page) {
    CodeWriter out;
    ForEachRunList(page, [&](const Changes& row) {
        out.PutAlignedEol();
        for (size_t i = 0; i < row.size(); ++i) out.PutRun(i, row[i] - (i > 0 ? row[i - 1] : 0));
    });
    return out.Finish();
}

Bytes RunsToT6(const CodedPage& page) {
    CodeWriter out;
    Changes above(1, page.size.width());
    ForEachRunList(page, [&](const Changes& row) {
        CodeAgainst(above, row, out);
        above = row;
    });
    out.Put(kEol);
    out.Put(kEol);
    return out.Finish();
}

}  // namespace kit
