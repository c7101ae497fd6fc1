/*
 * Supplies the rules by which tag lists are read, compared and changed during a search. A lookup
 * sees only the first entry of a tag, and a comparison takes a missing tag as agreement; the other
 * functions are built around these two facts. Lists of callers arrive in packed form and are
 * turned into Tags first.
 */
#include "imaging/autopipe/tags.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "platform/kit/core/tags.h"

namespace imaging {

Tags TagsOf(const TAGLIST* list) {
    // By bytes, since the caller's list is longer or shorter than the type says.
    const auto* bytes = reinterpret_cast<const std::byte*>(list);
    int16_t count = 0;
    std::memcpy(&count, bytes, sizeof count);
    Tags tags;
    for (int i = 0; i < count; ++i) {
        TAGENTRY entry{};
        // Entries are packed, so entry 2 starts at byte 2 + 2 x 6 = 14. A count of 0 or less gives
        // an empty list.
        std::memcpy(&entry, bytes + sizeof count + i * sizeof entry, sizeof entry);
        tags.push_back({entry.tag, entry.value});
    }
    return tags;
}

std::optional<int32_t> FINDTAG(const Tags& list, uint16_t tag) {
    for (const TagValue& entry : list) {
        if (entry.tag == tag) return entry.value;
    }
    return std::nullopt;
}

int32_t COMPRESSIONOF(const Tags& list) { return FINDTAG(list, kit::tag::kCompression).value_or(0); }

// Not symmetrical: only the entries of `a` are tested, so an empty `a` matches anything and extra
// tags in `b` go unnoticed. In a strict comparison TAGANY equals only itself.
bool TAGLISTSMATCH(const Tags& a, const Tags& b, Comparison comparison) {
    return std::all_of(a.begin(), a.end(), [&](const TagValue& entry) {
        const int32_t other = FINDTAG(b, entry.tag).value_or(entry.value);
        return other == entry.value || (comparison == Comparison::Loose && (other == TAGANY || entry.value == TAGANY));
    });
}

// The order counts within a tag but not between tags: 1=5, 2=7, 1=6 is the same as 2=7, 1=5, 1=6,
// but not as 1=6, 1=5, 2=7.
bool SameEntries(const Tags& a, const Tags& b) {
    // The values of the entries of one tag, in the order of each list.
    const auto sameValuesOf = [&](uint16_t tag) {
        const auto next = [tag](Tags::const_iterator from, const Tags& list) {
            return std::find_if(from, list.end(), [tag](const TagValue& entry) { return entry.tag == tag; });
        };
        auto x = next(a.begin(), a), y = next(b.begin(), b);
        for (; x != a.end() && y != b.end(); x = next(std::next(x), a), y = next(std::next(y), b)) {
            if (x->value != y->value) return false;
        }
        return x == a.end() && y == b.end();
    };
    // Equal sizes rule out tags that only `b` has, which the test of each tag in `a` would miss.
    return a.size() == b.size() &&
           std::all_of(a.begin(), a.end(), [&](const TagValue& entry) { return sameValuesOf(entry.tag); });
}

bool NamesATagTwice(const Tags& list) {
    for (auto entry = list.begin(); entry != list.end(); ++entry) {
        const auto sameTag = [&](const TagValue& other) { return other.tag == entry->tag; };
        if (std::any_of(std::next(entry), list.end(), sameTag)) return true;
    }
    return false;
}

// The driver's values replace those of the same tags, and all other entries are carried over
// behind them.
Tags APPLYPIPEDRIVER(const Tags& list, const Tags& output) {
    Tags derived;
    derived.reserve(output.size() + list.size());
    derived.assign(output.begin(), output.end());
    std::copy_if(list.begin(), list.end(), std::back_inserter(derived),
                 [&](const TagValue& entry) { return !FINDTAG(output, entry.tag); });
    return derived;
}

}  // namespace imaging
