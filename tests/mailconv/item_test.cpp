/*
 * Checks how a converted body is divided into items and what the list of them says. A Conversion
 * is given records and a subject, and the tests then read its list, whose lines have the form
 * name;type;title, and the text files named there. Types seen here are 1 for text, 3 for images
 * and 4 for a fax. Titles, size limits, names already taken and title paragraphs in the body each
 * decide where an item begins or what it is called.
 */
#include "tests/mailconv/conversion.h"

namespace body {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

// A subject alone makes no item, since there must be something in the body. Sixty characters is
// the longest title that is kept whole.
TEST(Subject, IsTheFirstTitle) {
    const std::string sixty(60, 's');
    EXPECT_THAT(Conversion("", sixty.c_str()).Items(), ElementsAre());
    EXPECT_THAT(Conversion(Says("a"), sixty.c_str()).Items(), ElementsAre("~VIM1.HIL;1;" + sixty));
    EXPECT_THAT(Conversion(Says("a")).Items(), ElementsAre("~VIM1.HIL;1;"));
}

TEST(Subject, TooLongForATitleIsWrittenOut) {
    // The title is cut to 57 characters and three dots, 60 in all, so the whole subject is put
    // before the text. Lines hold 73 columns: 69 + 1 + 4 is 74, so "word" moves down, and the 80
    // b's split into 73 and 7.
    const std::string words = std::string(69, 'a') + " word " + std::string(80, 'b') + " ";
    const Conversion mail(Says("text"), words.c_str());
    EXPECT_THAT(mail.Items(), ElementsAre("~VIM1.HIL;1;" + words.substr(0, 57) + "..."));
    EXPECT_THAT(mail.TextOf(), ElementsAre("  Subject:", "  " + std::string(69, 'a'), "  word",
                                           "  " + std::string(73, 'b'), "  bbbbbbb ", "  ", "  text"));
}

TEST(Items, NoTitleAddsLinesToTheList) {
    // CR and LF each become a blank. Left as they are, they would begin a new line in the list,
    // here one that names /etc/passwd as an item of type 3. Semicolons may stay, as the title is
    // the last field.
    const Conversion mail(
        Says("a") + Style(1, "||FaxItem") + Paragraph(1) + Text("New") + RawText("x\r\n/etc/passwd;3;y"), "a\r\nb");
    EXPECT_THAT(mail.Items(), ElementsAre("~VIM1.HIL;1;a  b", "~VIM2.HIL;4;x  /etc/passwd;3;y"));
}

TEST(Items, TextGoesOnInFurtherItems) {
    // 6 + 275 lines of 74 bytes + one of 42 + the notice of 82 are exactly 20480.
    const std::string line(70, 'x');
    // A line of 74 bytes is two blanks, 70 characters and CR LF; the one of 42 has 38 characters.
    const Records full = Repeated(Says(line), 275) + Says(std::string(38, 'y'));
    const std::string title(54, 't');
    const Conversion mail(full + full + Says("z"), title.c_str());

    // Each continuation puts "CO: " before the previous title. The first comes to 58 characters
    // and fits; the second would have 62, so it is cut to 8 + 49 = 57 and the dots.
    EXPECT_THAT(mail.Items(), ElementsAre("~VIM1.HIL;1;" + title, "~VIM2.HIL;1;CO: " + title,
                                          "~VIM3.HIL;1;CO: CO: " + title.substr(0, 49) + "..."));
    const std::string first = mail.directory.ReadText("~VIM1.HIL");
    EXPECT_EQ(first.size(), 20480);
    EXPECT_THAT(
        first,
        EndsWith("yy\r\n^C60\r\nDue to its size, this text item will be continued in the next text item.\r\n\r\n"));
    EXPECT_THAT(mail.TextOf("~VIM3.HIL"), ElementsAre("  z"));

    // An item without a title leaves the title of the next continuation as it was.
    const Conversion untitled(Says("a") + TextItem("") + full + Says("z"), "S");
    EXPECT_THAT(untitled.Items(), ElementsAre("~VIM1.HIL;1;S", "~VIM2.HIL;1;", "~VIM3.HIL;1;CO: S"));

    // With 39 characters the line would leave the notice one byte short of room. It moves to the
    // next item although nothing follows it, so the room for the notice is kept in any case.
    const Conversion oneByteMore(Repeated(Says(line), 275) + Says(std::string(39, 'y')));
    EXPECT_THAT(oneByteMore.TextOf("~VIM2.HIL"), ElementsAre("  " + std::string(39, 'y')));
}

TEST(Items, TakeTheFirstFreeNamesWithImagesLast) {
    const Conversion mail;
    // These must exist before Run, which passes over them: texts get 2 and 4. Images are numbered
    // by extension, so GRF002.TIF holds up the TIF files but not GRF002.PCX.
    for (const char* name : {"~VIM1.HIL", "~VIM3.HIL", "GRF002.TIF"}) mail.directory.Write(name, "taken");
    ASSERT_EQ(
        mail.Run(Tiff("1") + OneByteBitmap(0) + Tiff("2") + TextItem("Two") + Says("b") + OneByteBitmap(1), "One"), 0);
    EXPECT_THAT(mail.Items(),
                ElementsAre("~VIM2.HIL;1;One", "~VIM4.HIL;1;Two", "GRF001.TIF;3;GRF001.TIF", "GRF001.PCX;3;GRF001.PCX",
                            "GRF003.TIF;3;GRF003.TIF", "GRF002.PCX;3;GRF002.PCX"));
    EXPECT_EQ(mail.directory.ReadText("~VIM3.HIL"), "taken");
}

TEST(Items, BeginAtTitleParagraphs) {
    // A label counts if the full one begins with it, so "New Forw" will do, while "new" or a label
    // with a blank too many turns the paragraph into text.
    const Records forward = Item(3, "||forwarditem", "New Forw", "Forward");
    const Records file = Item(4, "||FileItem", "Attached File:", "File");
    struct Case {
        const char* name;
        Records records;
        Lines titles;
        Lines lastText;
    };
    // A title paragraph only prepares an item; the next text that is not white space opens it, and
    // blank lines before that text are then written into it. A fax is listed at once, and text
    // after it opens a text item with the same title. A file title is used just for the text that
    // follows. After a forward title no further item begins, and later titles are dropped.
    const Case cases[] = {
        {"text", TextItem("Two") + Text("ignored") + Says("b"), {"1;One", "1;Two"}, {"  b"}},
        {"white space opens nothing", TextItem("Two") + Says(" \t\n"), {"1;One"}, {"  a"}},
        {"but is owed", TextItem("Two") + Says("\n") + Text("b"), {"1;One", "1;Two"}, {"", "  b"}},
        {"fax", FaxItem("555"), {"1;One", "4;555"}, {}},
        {"text after a fax", FaxItem("555") + Says("b"), {"1;One", "4;555", "1;555"}, {"  b"}},
        {"text after a file", file + Says("b"), {"1;One", "1;File"}, {"  b"}},
        {"a forward stays in the text",
         forward + Says("b") + TextItem("Two") + Says("c"),
         {"1;One"},
         {"  a", "  b", "  c"}},
        {"a wrong label is text", Item(5, "||TextItem", "new", "Two"), {"1;One"}, {"  a", "  new Two"}},
        {"so is a longer one", Item(5, "||FaxItem", "New Fax Item: ", "5"), {"1;One"}, {"  a", "  New Fax Item:  5"}},
        {"a title has no spacing",
         Define(91, {.before = 2, .after = 3}) + TextItem("Two") + Says("b"),
         {"1;One", "1;Two"},
         {"  b"}},
        {"a sixth style is ignored",
         Style(1, "||FileItem") + Style(2, "||FileItem") + Style(3, "||FileItem") + Style(4, "||FileItem") +
             Style(5, "||FileItem") + FaxItem("5"),
         {"1;One"},
         {"  a", "  New Fax Item: 5"}},
        {"a box is whole in its item",
         TextItem("Two") + Paragraph() + Field("0", {"b"}),
         {"1;One", "1;Two"},
         {"  |-------|", "  | [ ] b |", "  |-------|"}},
        {"and so is a table",
         TextItem("Two") + Table() + Cell(0, 0, 1) + Says("b"),
         {"1;One", "1;Two"},
         {"  |---|", "  |   |", "  | b |", "  |   |", "  |---|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Conversion mail(Says("a") + c.records, "One");
        Lines expected;
        // The texts are numbered from 1 without gaps, so the name follows from the position in the
        // list.
        for (const std::string& title : c.titles)
            expected.push_back("~VIM" + std::to_string(expected.size() + 1) + ".HIL;" + title);
        EXPECT_EQ(mail.Items(), expected);
        // The first nine characters are the file name, as long as the number has one digit.
        EXPECT_EQ(mail.TextOf(expected.back().substr(0, 9)), c.lastText);
    }
}

TEST(Items, KeepTheLinesOwedToThem) {
    const std::string line(73, 'x');
    // The two blanks fall past column 73 and are dropped, but the line they began is still owed.
    // It goes to the first item because another follows; at the end of a body it would be left
    // out.
    const Conversion mail(Paragraph({.lineSpacing = 1}) + Text(line + "  ") + TextItem("Two") + Says("b"));
    EXPECT_THAT(mail.TextOf("~VIM1.HIL"), ElementsAre("  " + line, ""));
    EXPECT_THAT(mail.TextOf("~VIM2.HIL"), ElementsAre("", "  b"));
}

}  // namespace
}  // namespace body
