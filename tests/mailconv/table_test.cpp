/*
 * Checks how tables are drawn with characters: widths, borders, spacing, and what happens when a
 * table is too wide for 80 columns. The bodies are built from a table, its cells by row, column
 * and width, and the paragraphs within them, and the drawn lines are compared whole or in part. A
 * cell's text is laid out in its column's width, and the rows are then framed and joined side by
 * side.
 */
#include "tests/mailconv/conversion.h"

namespace body {
namespace {

std::string Dashes(size_t count) { return std::string(count, '-'); }

// The table is left open, as some cases need it to be ended by the next table or the end of the
// body. The cell is 1 wide with a blank on each side, which makes three dashes.
const Records kSmallTable = Table() + Cell(0, 0, 1) + Says("a");
const Lines kSmallTableLines = {"  |---|", "  |   |", "  | a |", "  |   |", "  |---|"};

// Lets cases join expected lines, as vectors have no such operator.
Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Table, CellsStandSideBySide) {
    // Spacing of 284 twips is two columns and two lines, at 142 twips a column. "longer" widens
    // its column from 2 to 6, and 6 + 2 * 2 gives ten dashes. In the case of borders, 0x01 asks
    // for the left one, 0x10 for the top and 0x48 for right and bottom; a line is drawn if the
    // cell on either side wants it, so b alone brings the one next to a. Each cell keeps its own
    // font, and the frame is drawn in the default one.
    ExpectLayouts({
        {"between paragraphs",
         Says("before") + Table() + Cell(0, 0, 20) + Says("one two three four five six") + Cell(0, 1, 20) +
             Paragraph({.justify = kRight}) + Text("right") + Cell(1, 0, 9) + Cell(1, 1, 9) + Says("a") + Says("b") +
             TableEnd() + Says("after"),
         {"  before", "  |----------------------+----------------------|",
          "  |                      |                      |", "  | one two three four   |                right |",
          "  | five six             |                      |", "  |                      |                      |",
          "  |----------------------+----------------------|", "  |                      |                      |",
          "  |                      | a                    |", "  |                      | b                    |",
          "  |                      |                      |", "  |----------------------+----------------------|",
          "  after"}},
        {"margin and spacing; a word widens its column",
         Table(Margin(2), 284, 284) + Cell(0, 0, 2) + Cell(1, 0, 2) + Says("longer") + TableEnd(),
         {"    |----------|",  //
          "    |          |",  //
          "    |          |",  //
          "    |  longer  |",  //
          "    |          |",  //
          "    |          |",  //
          "    |----------|"}},
        {"either neighbour can ask for a border",
         Table() + Cell(0, 0, 1, 0) + Says("a") + Cell(0, 1, 1, 0x01) + Says("b") + Cell(1, 0, 1, 0x10) + Says("c") +
             Cell(1, 1, 1, 0x48) + Says("d") + TableEnd(),
         {"           ",  //
          "      |    ",  //
          "    a | b  ",  //
          "      |    ",  //
          "   ---+    ",  //
          "          |",  //
          "    c   d |",  //
          "          |",  //
          "       ---|"}},
        {"spacing, a field and a link in cells",
         Table() + Cell(0, 0, 1) + Paragraph({.before = 2}) + Text("a") + Cell(0, 1, 1) + Paragraph() +
             Field("1", {"b"}) + Cell(0, 2, 1) + Paragraph() + Link() + TableEnd(),
         {"  |---+-----------+------------|",  //
          "  |   |           |            |",  //
          "  |   | |-------| | (Document  |",  //
          "  |   | | [X] b | | link not   |",  //
          "  | a | |-------| | converted) |",  //
          "  |   |           |            |",  //
          "  |---+-----------+------------|"}},
        {"no cell line is stretched",
         Table() + Cell(0, 0, 20) + Paragraph({.justify = kFull}) + Text("aaa bbb ccc ddd eee fff") + TableEnd(),
         {"  |----------------------|", "  |                      |", "  | aaa bbb ccc ddd eee  |",
          "  | fff                  |", "  |                      |", "  |----------------------|"}},
        {"borders are in the default font",
         Text("x", kBold) + Table() + Cell(0, 0, 1) + Paragraph() + Text("a", kBold) + Cell(0, 1, 1) + Says("b") +
             TableEnd(),
         {"  ^C1Fx", "^C70  |---+---|", "  |   |   |", "  |^C70 ^C1Fa^C70 |^C70 ^C1F^C70b |", "  |   |   |",
          "  |---+---|", "^C70"}},
    });
}

TEST(Table, TooWideMovesLeftAndThenWraps) {
    // The callers leave a cell open, and the text goes into it.
    const auto topLine = [](const Records& table) { return Conversion(table + Says("a") + TableEnd()).TextOf().at(0); };
    // 70 columns of text, 2 of spacing and 2 of border make 74, so the table moves from column 10
    // to 6 to end at 80. With 76 it needs the whole page. With 90 no move would help, so it goes
    // back to column 2 and is cut to 78.
    EXPECT_EQ(topLine(Table(Margin(8)) + Cell(0, 0, 70)), Blanks(6) + "|" + Dashes(72) + "|");
    EXPECT_EQ(topLine(Table() + Cell(0, 0, 76)), "|" + Dashes(78) + "|");
    EXPECT_EQ(topLine(Table(Margin(8)) + Cell(0, 0, 90)), "  |" + Dashes(76) + "|");

    // The third cell does not fit beside the others and continues further down, indented by 4. The
    // > marks where a row breaks off and where it goes on. Borders appear although the cells ask
    // for none, and the 80 x's wrap at 72.
    const Lines first = {"  |" + Dashes(42) + "+---->", "  |" + Blanks(42) + "|    |"};
    const Lines second = {"    >" + Dashes(74) + "|", "    |" + Blanks(74) + "|"};
    ExpectLayouts({
        {"wrapped rows get all borders",
         Table(Margin(8)) + Cell(0, 0, 40, 0) + Says("a") + Cell(0, 1, 2, 0) + Says("b") + Cell(0, 2, 5, 0) +
             Says(std::string(80, 'x')) + TableEnd(),
         {first[0], first[1], "  | a" + Blanks(40) + "| b  |", first[1], first[0],  //
          second[0], second[1], "    | " + std::string(72, 'x') + " |", "    | xxxxxxxx" + Blanks(65) + "|", second[1],
          second[0]}},
    });
}

TEST(Table, SpacingIsKeptWhileEveryBoxHasRoom) {
    const Records narrow = Cell(0, 0, 1) + Says("a");
    const Records wide = Cell(0, 0, 10) + Says("a");
    // A box is 2 * spacing + text + 2 borders wide. At 38 that is 79, which fits from column 1; at
    // 39 it is 81, so the box is cut to 78, and 76 inner columns cannot hold 2 * 39. In the last
    // case the second box starts at column 4 and has 74 inner columns, all taken by 2 * 37, so the
    // whole table falls back to 36.
    const struct {
        int spacing;
        Records cells;
        std::string top, text;
    } cases[] = {
        {35, narrow, "  |" + Dashes(71) + "|", "  |" + Blanks(35) + "a" + Blanks(35) + "|"},
        {36, narrow, "  |" + Dashes(73) + "|", "  |" + Blanks(36) + "a" + Blanks(36) + "|"},
        {37, narrow, "  |" + Dashes(75) + "|", "  |" + Blanks(37) + "a" + Blanks(37) + "|"},
        {38, narrow, " |" + Dashes(77) + "|", " |" + Blanks(38) + "a" + Blanks(38) + "|"},
        // Too wide: the box is cut to 78 columns, which leaves its text two.
        {37, wide, "  |" + Dashes(76) + "|", "  |" + Blanks(37) + "a" + Blanks(38) + "|"},
        // Spacing that leaves a cut box no room for text at all is taken as 36.
        {39, narrow, "  |" + Dashes(73) + "|", "  |" + Blanks(36) + "a" + Blanks(36) + "|"},
        {461, narrow, "  |" + Dashes(73) + "|", "  |" + Blanks(36) + "a" + Blanks(36) + "|"},
        {37, wide + Cell(0, 1, 10) + Says("b"), "  |" + Dashes(76) + ">", "  |" + Blanks(36) + "a" + Blanks(39) + "|"},
    };
    for (const auto& [spacing, cells, top, text] : cases) {
        const Lines lines = Conversion(Table(Margin(0), 142 * spacing) + cells + TableEnd()).TextOf();
        // Must stop the test here, as the lines are indexed below.
        ASSERT_GE(lines.size(), 3U) << spacing;
        EXPECT_EQ(lines[0], top) << spacing;
        EXPECT_EQ(lines[2], text) << spacing;
    }
}

TEST(Table, ShowsAllThatIsVisibleAndNoMore) {
    // A table without visible text leaves no lines, not even a frame. Rows that have no cells are
    // not drawn, so a table that begins at row 3 looks like one that begins at 0. An indent wider
    // than its cell is ignored. A row that lacks a column of the table ends in > on its border
    // lines.
    ExpectLayouts({
        {"hidden or empty cells",
         Table() + Cell(0, 0, 5) + Paragraph({.flags = 0x10}) + Text("no") + Cell(0, 1, 5) + TableEnd(),
         {}},
        {"open at the end of the body", kSmallTable, kSmallTableLines},
        {"open at the next table", kSmallTable + kSmallTable + TableEnd(), kSmallTableLines + kSmallTableLines},
        {"text without a reference", Table() + Cell(0, 0, 1) + Text("a"), kSmallTableLines},
        {"an indent that leaves no room",
         Table() + Cell(0, 0, 1) + Paragraph({.left = 9000, .first = 9000}) + Text("a"), kSmallTableLines},
        {"no top row", Table() + Cell(3, 0, 1) + Says("a"), kSmallTableLines},
        {"a column that the top row lacks",
         kSmallTable + Cell(1, 0, 1) + Says("b") + Cell(1, 1, 1) + Says("c"),
         {"  |--->", "  |   |", "  | a |", "  |   |", "  |--->", "  |   |   |", "  | b | c |", "  |   |   |",
          "  |---+---|"}},
    });
}

TEST(Table, AdvancesInACellWithoutWidth) {
    // With a width of 0 each line must still take at least one character, or the layout would not
    // end.
    const Lines lines =
        Conversion(Table() + Cell(0, 0, 0) + Paragraph({.justify = kNoWrapping}) + Text("  ", kSubscript)).TextOf();
    std::string text;
    for (const std::string& line : lines) text += line;
    // Where the text is split does not matter here, so frame and blanks are removed and just the
    // order of the characters is compared.
    std::erase_if(text, [](char c) { return c == ' ' || c == '|' || c == '-'; });
    EXPECT_EQ(text, "(SubScript:)");
}

// Run returns 1 for a failed conversion and 0 for a successful one.
TEST(Table, TextBeforeTheFirstCellFailsTheConversion) { EXPECT_EQ(Conversion().Run(Table() + Says("a")), 1); }

}  // namespace
}  // namespace body
