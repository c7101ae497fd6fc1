#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "driver/core/vocabulary.h"

namespace driver {

/// Small glyphs of all fonts, so that rendering inside a pass seldom needs the disk. Use counts never age.
class GlyphCache {
public:
    static constexpr size_t kLargestGlyph = 99;

    /// Null when the glyph is not there.
    const uint8_t* Find(DataFormat font, uint8_t character) {
        for (Entry& entry : entries_) {
            if (entry.character != character || entry.font != font) continue;
            if (entry.uses < UINT16_MAX) ++entry.uses;
            return entry.glyph.data();
        }
        return nullptr;
    }

    /// Replaces the first of the least used.
    void Store(DataFormat font, uint8_t character, ByteView glyph) {
        Entry& victim = *std::min_element(entries_.begin(), entries_.end(),
                                          [](const Entry& a, const Entry& b) { return a.uses < b.uses; });
        victim = {1, font, character};
        std::copy(glyph.begin(), glyph.end(), victim.glyph.begin());
    }

private:
    struct Entry {
        uint16_t uses = 0;
        DataFormat font = DataFormat::None;
        uint8_t character = 0;
        std::array<uint8_t, kLargestGlyph> glyph{};
    };

    std::array<Entry, 50> entries_{};
};

}  // namespace driver
