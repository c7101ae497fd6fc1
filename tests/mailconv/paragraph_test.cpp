/*
 * Checks the layout of paragraphs outside tables, from margins and wrapping to font codes. Each
 * example is a name, the records of a body and the lines expected from them, and ExpectLayouts
 * goes through a list of these. Unless a definition says otherwise, text starts at column 2 and
 * has 73 columns, which most of the expected numbers rest on.
 */
#include "tests/mailconv/conversion.h"

namespace body {
namespace {

std::string X(size_t count) { return std::string(count, 'x'); }

// The line break puts b on a line that is not the paragraph's first, so a shows the first-line
// indent and b the left margin.
Example Indented(const char* name, int first, int left, size_t firstColumn, size_t otherColumn) {
    return {name,
            Paragraph({.left = left, .first = first}) + Text("a\nb"),
            {Blanks(firstColumn) + "a", Blanks(otherColumn) + "b"}};
}

TEST(Paragraph, MarginsBecomeColumns) {
    // A column is 144 twips and 1440 is column 2, so 2160 gives 2 + 720 / 144 = 7. Half a column,
    // 72, already counts as a whole one in either direction. Indents beyond the right edge are
    // brought back onto the page: 80 and 83 come out at 7 and 10, still three apart.
    ExpectLayouts({
        Indented("first line", 2160, 1440, 7, 2),
        Indented("71 twips round down", 1440 + 71, 1440, 2, 2),
        Indented("72 round up", 1440 + 72, 1440, 3, 2),
        Indented("and likewise to the left", 1440 - 72, 1440 - 72 - 71, 1, 1),
        Indented("never left of the page", 0, 0, 0, 0),
        Indented("both beyond the edge", Margin(80), Margin(83), 7, 10),
        Indented("first line on the edge", Margin(73), Margin(63), 12, 2),
        Indented("other lines far beyond", Margin(0), Margin(150), 2, 8),
    });
}

TEST(Paragraph, LinesWrap) {
    // 70 + 1 + 2 columns fill the 73 exactly, and one letter more moves the word down. A caret is
    // doubled in the output but counted once, so "a^b" still fits. Without wrapping, text runs on
    // to column 80, 2 + 75 + 3, and is cut there even inside a word; the blank after the cut is
    // kept.
    ExpectLayouts({
        {"a word that just fits", Text(X(70) + " ab cd"), {"  " + X(70) + " ab", "  cd"}},
        {"one that does not", Text(X(70) + " abc"), {"  " + X(70), "  abc"}},
        {"a word longer than a line", Text("a " + X(100)), {"  a", "  " + X(73), "  " + X(27)}},
        {"blanks over the edge go", Text(X(70) + "      a"), {"  " + X(70), "  a"}},
        {"a caret is one column", Text(X(70) + "a^b c"), {"  " + X(70) + "a^^b", "  c"}},
        {"line breaks", Text("a\n\nb"), {"  a", "", "", "  b"}},
        {"a break before a paragraph", Text("a\n") + Paragraph() + Text("b"), {"  a", "  b"}},
        {"unwrapped, to column 80",
         Paragraph({.justify = kNoWrapping}) + Text(X(75) + " ab c"),
         {"  " + X(75) + " ab", "   c"}},
        {"unwrapped, a rule is cut",
         Paragraph({.justify = kNoWrapping}) + Text(X(75) + " -=-=-"),
         {"  " + X(75) + " -=", "  -=-"}},
    });
}

TEST(Paragraph, Justification) {
    // Two words of 30 and one of 8 make 70 columns with their blanks. The three that are missing
    // go to the gaps from the left, which makes them 3 and 2 wide.
    const std::string a(30, 'a');
    // Blanks at the end are dropped before a line is placed, and font codes take no columns: a
    // bold "a" is centred at 2 + (73 - 1) / 2 = 38. The blanks on both sides of a code are one
    // gap, so it gets all nine columns missing from 64. A line ended by a break is stretched too,
    // but not the last of a paragraph.
    ExpectLayouts({
        {"right", Paragraph({.justify = kRight}) + Text("abc  "), {Blanks(72) + "abc"}},
        {"centred", Paragraph({.justify = kCentred}) + Text("ab"), {Blanks(37) + "ab"}},
        {"centred in bold",
         Paragraph({.justify = kCentred}) + Text("a\nb", kBold),
         {Blanks(38) + "^C1Fa", "^C70" + Blanks(38) + "^C1Fb^C70"}},
        {"full, but for the last line",
         Paragraph({.justify = kFull}) + Text(a + " " + a + " 12345678 last line"),
         {"  " + a + "   " + a + "  12345678", "  last line"}},
        {"full: a code is no word",
         Paragraph({.justify = kFull}) + Text(X(60) + " ") + Text(" b", kBold) + Text("c\nd"),
         {"  " + X(60) + Blanks(10) + "^C1F b^C70c", "  d"}},
        {"full: a single word", Paragraph({.justify = kFull}) + Text("a\nb"), {"  a", "  b"}},
        {"full: blanks dropped at the end of a paragraph do not wrap it",
         Paragraph({.justify = kFull}) + Text(X(36) + " " + X(35) + "  ") + Start() + Text("z"),
         {"  " + X(36) + " " + X(35), "  z"}},
    });
}

TEST(Paragraph, Tabs) {
    // Past the last stop a tab is a single blank. The left margin acts as a stop for a first line
    // that begins before it, and a stop beyond the edge sends the text to the next line.
    ExpectLayouts({
        {"stops, then a blank", Paragraph({.tabs = {0, Margin(4), Margin(8)}}) + Text("a\tb\tc\td"), {"  a   b   c d"}},
        {"a hanging indent is a stop",
         Paragraph({.left = Margin(4), .tabs = {Margin(8)}}) + Text("1.\ta\tb"),
         {"  1.  a   b"}},
        {"a stop beyond the edge", Paragraph({.tabs = {Margin(74)}}) + Text("a\tb"), {"  a", "  b"}},
        {"too high a count", Paragraph({.tabs = std::vector(500, 1), .flags = 0x0F00}) + Text("a\tb"), {"  a b"}},
    });
}

TEST(Paragraph, Spacing) {
    // The definition stays in force when a paragraph starts without a reference, and its spacing
    // with it. Paragraphs with no run at all give empty lines, but one with an empty run gives
    // none.
    ExpectLayouts({
        {"before and after",
         Paragraph({.before = 1, .after = 2}) + Text("a") + Paragraph() + Text("b"),
         {"", "  a", "", "", "  b"}},
        {"between lines, and kept without a reference",
         Paragraph({.lineSpacing = 1}) + Text("a\nb") + Start() + Text("c") + Start(),
         {"  a", "", "  b", "", "  c"}},
        {"empty paragraphs", Paragraph() + Text("a") + Start() + Start() + Start() + Text("b"), {"  a", "", "", "  b"}},
        {"an empty run makes no line", Text("a") + Start() + Text("") + Start() + Text("b"), {"  a", "  b"}},
        {"nothing is owed after blanks that end the body",
         Paragraph({.lineSpacing = 1}) + Text(X(73) + "  "),
         {"  " + X(73)}},
    });
}

TEST(Paragraph, WhatIsLeftOut) {
    // Hiding lasts past a new paragraph until a reference to another definition and covers links
    // and images as well. Inside a skipped block even paragraph starts are ignored, hence "ab" on
    // one line. The first definition of an id wins, and a reference counts only before the
    // paragraph's text. The definition that is too short gives no margin, so its "a" stands at
    // column 0.
    ExpectLayouts({
        {"hidden until the next reference",
         Text("a") + Paragraph({.flags = 0x20}) + Text("no") + Link() + Tiff("II") + Start() + Text("no") +
             Paragraph() + Text("b"),
         {"  a", "  b"}},
        {"a skipped block",
         Text("a") + WordRecord(0xA9) + Start() + Text("no") + ByteRecord(0xAA) + Text("b"),
         {"  ab"}},
        {"a reference after text", Define(1, {.justify = kRight}) + Text("a") + ByteRecord(0x83, Words({1})), {"  a"}},
        {"a second definition of an id", Define(1, {}) + Paragraph({.justify = kRight}) + Text("a"), {"  a"}},
        {"unknown and short records",
         WordRecord(0xA1, "x") + WordRecord(0x85) + WordRecord(0x82, Words({1})) + Paragraph(1) + Text("a"),
         {"a"}},
        {"links", Text("a ") + WordRecord(0x92), {"  a (Document link not converted)"}},
    });
}

TEST(Paragraph, Fonts) {
    // A code is written only when the font changes, and colour 16 counts as the default, so c and
    // d share one. A font in use is closed before an indent and opened again after it. Codes take
    // no columns but do fill the line: after 59 pairs and one more code it is broken, with the
    // same closing and reopening.
    ExpectLayouts({
        {"codes", Text("a", kBold, 2) + Text("b", 7) + Text("c") + Text("d", 0, 16), {"  ^C1Ca^C07b^C70cd"}},
        {"indents and the end are plain", Text("a\nb", 4, 6) + Start(), {"  ^C49a", "^C70  ^C49b", "^C70"}},
        {"markers",
         Text("2", kSuperscript) + Text("3", kSubscript) + Text("4", kStrikeThrough | kSubscript),
         {"  (SuperScript: 2)(SubScript: 3)(StrikeThrough: (SubScript: 4))"}},
        {"more codes than a line holds",
         Repeated(Text("", kBold) + Text(""), 60) + Text("a"),
         {"  " + Repeated("^C1F^C70", 59) + "^C1F", "^C70  ^C1F^C70a"}},
    });
}

}  // namespace
}  // namespace body
