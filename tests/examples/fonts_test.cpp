/*
 * Checks bitmap font files against the cell sizes listed at the end. The fixture is built anew for
 * each parameter, reads one font file and takes the header from its start. Glyph finds a
 * character's bytes through that header, and both the row counts and the search for duplicates go
 * through Glyph.
 */
#include <gtest/gtest.h>

#include <set>

#include "formats/font_file.h"
#include "tests/support/scratch.h"

namespace {

struct Cell {
    const char* fileName;
    int width;  // the longest step from one column to the next
    int height;
};

class FontTest : public testing::TestWithParam<Cell> {
protected:
    formats::ByteView Glyph(int code) const {
        const size_t size = header.GlyphSize();
        return formats::ByteView(file).subspan(sizeof header + (code - header.firstCharacter) * size, size);
    }

    // Counts the rows that are set from the left edge across the whole step to the next column, so
    // that neighbouring cells join without a gap. Bit 7 is the leftmost pixel: x = 10 tests 20h in
    // byte 1.
    int UnbrokenRows(int code) const {
        int count = 0;
        for (int row = 0; row < header.height; ++row) {
            int x = 0;
            while (x < GetParam().width && (Glyph(code)[row * header.widthBytes + x / 8] & 0x80 >> x % 8) != 0) ++x;
            count += x == GetParam().width;
        }
        return count;
    }

    const formats::Bytes file = support::ReadHostFile(std::string(FONT_FOLDER) + GetParam().fileName);
    // Must stay declared behind `file`, from which it is initialised.
    const formats::FontHeader header = formats::RecordAt<formats::FontHeader>(file);
};

TEST_P(FontTest, FillsItsCellsAndTellsItsCharactersApart) {
    ASSERT_EQ(header.firstCharacter, 32);
    ASSERT_EQ(header.lastCharacter, 255);
    ASSERT_EQ(header.height, GetParam().height);
    // Characters 32 to 255 make 224 glyphs. This has to be an ASSERT, because Glyph takes its
    // spans unchecked.
    ASSERT_EQ(file.size(), sizeof header + 224 * header.GlyphSize());
    EXPECT_LE(header.GlyphSize(), 99U) << "too large for the driver's cache";

    EXPECT_EQ(UnbrokenRows(0xDB), GetParam().height) << "the full block";
    EXPECT_GE(UnbrokenRows(0xC4), 1) << "the single rule";
    EXPECT_GE(UnbrokenRows(0xCD), 2) << "the double rule";

    // Rules and shades may coincide in the smallest cells. FFh is a blank.
    std::set<std::string_view> seen;
    for (int code = 32; code < 255; ++code) {
        const bool isNew = seen.insert(formats::AsText(Glyph(code))).second;
        EXPECT_TRUE(isNew || (code >= 0xB0 && code <= 0xDF)) << code;
    }
}

INSTANTIATE_TEST_SUITE_P(, FontTest,
                         testing::Values(Cell{"LO80.FNT", 21, 16}, Cell{"HI80.FNT", 21, 33}, Cell{"LO132.FNT", 13, 12},
                                         Cell{"HI132.FNT", 13, 24}, Cell{"LO80BI.FNT", 21, 16},
                                         Cell{"HI80BI.FNT", 21, 33}));

}  // namespace
