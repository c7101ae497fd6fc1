/*
 * Checks how a field with choices is drawn as a box in the text, and that inconsistent fields are
 * refused. Most cases go through ExpectLayouts, which compares the complete lines of the text
 * item. The page is 80 columns wide including two blanks on the left, which decides where a box
 * goes and when its choices wrap.
 */
#include "tests/mailconv/conversion.h"

namespace body {
namespace {

TEST(Field, IsABoxOfChoices) {
    // A choice is shown up to its '|' and without trailing blanks, and the longest one left sets
    // the width. Any mark but '0' selects, such as the 'x' below. Text after the field goes on
    // beside the bottom edge.
    ExpectLayouts({
        {"check boxes",
         Paragraph() + Field("01", {"Red|r", "Green  "}),
         {"  |-----------|",  //
          "  | [ ] Red   |",  //
          "  | [X] Green |",  //
          "  |-----------|"}},
        {"radio buttons within a line",
         Text("Pick ") + Field("x0", {"a", "b"}, 1) + Text(" one\nmore"),
         {"  Pick |-------|",      //
          "       | (*) a |",      //
          "       | ( ) b |",      //
          "       |-------| one",  //
          "  more"}},
        {"a red box of bold choices",
         Field("1", {"a"}, 0, kBold, 2),
         {"  ^C7C|-------|^C70",                  //
          "  ^C7C|^C70 [X] ^C1Fa^C70 ^C7C|^C70",  //
          "  ^C7C|-------|^C70"}},
        {"never stretched",
         Paragraph({.justify = kFull}) + Field("1", {"a b"}),
         {"  |---------|", "  | [X] a b |", "  |---------|"}},
        {"no choices", Text("a") + Field("", {}) + Text("b"), {"  ab"}},
    });
}

TEST(Field, StaysOnThePage) {
    const std::string x(70, 'x');
    // The frame and "[X]" take 8 of the 78 columns, which leaves 70 for a choice. The word of 72
    // letters is therefore cut before "yz". In the case before it, a box of 11 columns starts at
    // 69 to end at 80.
    const std::string widest = "  |" + std::string(76, '-') + "|";
    ExpectLayouts({
        {"moves left",
         Text(x) + Field("0", {"abc"}),
         {"  " + x, Blanks(69) + "|---------|", Blanks(69) + "| [ ] abc |", Blanks(69) + "|---------|"}},
        {"narrows, and cuts a word that fits no line",
         Field("1", {x + "yz end of it"}),
         {widest, "  | [X] " + x + " |", "  |     yz end of it" + Blanks(59) + "|", widest}},
    });
}

TEST(Field, ThatContradictsItselfFailsTheConversion) {
    const std::string font = Zeros(4);
    for (const Records& field : {
             WordRecord(0x8F, font + Words({9, 0}) + "01"),                        // More choices than bytes.
             WordRecord(0x8F, font + Words({1, 0}) + "0" + Words({9, 1})),         // More lengths than there are.
             WordRecord(0x8F, font + Words({1, 0}) + "0" + Words({1, 3}) + "ab"),  // Too long a text.
             Field("01", {"one"}),
         }) {
        // Each field is tried in running text and in a table cell, and has to fail the conversion
        // in both.
        EXPECT_EQ(Conversion().Run(Text("a") + Start() + field), 1);
        EXPECT_EQ(Conversion().Run(Table() + Cell(0, 0, 5) + field), 1);
    }
}

}  // namespace
}  // namespace body
