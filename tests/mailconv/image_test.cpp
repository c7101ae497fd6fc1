/*
 * Checks the graphics of a mail body: bitmaps become PCX files, while TIFF and CGM data is copied
 * out. Some tests compare the file's bytes, others let netpbm decode it and compare a string of
 * letters, one for each pixel. In a text item a graphic leaves a line with its file name; in a fax
 * item the bitmap becomes an item itself. A bitmap is spread over several records, so many cases
 * leave out, shorten or misplace one of them.
 */
#include "tests/mailconv/conversion.h"
#include "tests/support/shell.h"

namespace body {
namespace {

using testing::ElementsAre;

// The picture as netpbm sees it: a letter for each pixel, and "/" after each row.
std::string Picture(const Conversion& mail, const std::string& name, size_t width) {
    const std::string ppm = support::OutputOf("pcxtoppm -quiet '" + mail.directory.PathOf(name) + "'");
    // The pixels start right after the maximum value, the last part of the PPM header.
    const std::string pixels = ppm.substr(ppm.find("255\n") + 4);
    std::string picture;
    for (size_t i = 0; i < pixels.size() / 3; ++i) {
        // Red counts 4, green 2 and blue 1, which picks the letter: 255, 0, 0 gives 4, an 'r'.
        // Black is '#' and white is '.'. Any value but 0 counts as full, so shades are not told
        // apart.
        const int bright = (pixels[3 * i] != 0) * 4 + (pixels[3 * i + 1] != 0) * 2 + (pixels[3 * i + 2] != 0);
        picture += "#bgcrmy."[bright];
        if ((i + 1) % width == 0) picture += '/';
    }
    return picture;
}

// Pixel values 0, 1 and 2 thus appear as r, g and b in the pictures below.
const Records kRedGreenBlue = Colours(Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255}));

TEST(Bitmap, OfTwoColoursIsAOneBitPcx) {
    const Conversion mail(Bitmap(20, 2, 1) + Segment(1, Bytes({3, 0xC5, 0x0F, 0x30})) +
                          Segment(1, Bytes({0xC3, 0xFF})));
    // The header is 128 bytes long and stores the last column and row, 19 and 1. In PCX a byte
    // from 0xC0 up would be read as a run, so 0xC5 is written as a run of one, while 0x0F and 0x30
    // stand for themselves.
    EXPECT_EQ(mail.directory.ReadText("GRF001.PCX"), Bytes({10, 3, 1, 1}) + Words({0, 0, 19, 1}) + Zeros(53) +
                                                         Bytes({1, 3, 0, 1}) + Zeros(59) +
                                                         Bytes({0xC1, 0xC5, 0x0F, 0x30, 0xC3, 0xFF}));
    EXPECT_EQ(Picture(mail, "GRF001.PCX", 20), "..###.#.####....##../..................../");
    EXPECT_THAT(mail.TextOf(), ElementsAre("  (Embedded image moved to file: GRF001.PCX)"));
}

TEST(Bitmap, AllRowCodesAreDecoded) {
    // Each pattern takes 24 bytes, of which the first 8 show up as pixels. Number 1 therefore
    // begins at offset 24 and gives "rgrgbbgg". The first row is "bg", "rr" and this pattern
    // twice: 2 + 2 + 16 = 20 pixels.
    const std::string patterns = std::string(24, '\2') + Bytes({0, 1, 0, 1, 2, 2, 1, 1}) + std::string(16, '\7');
    const std::string codes = Bytes({2, 2, 1, 0xC2, 0, 0x40, 2, 1})  // Literal, short run, pattern.
                              + Bytes({0x81, 0, 1})                  // A long run, cut at the end of the row.
                              + Bytes({0x80, 19, 2, 3, 0, 1, 1});    // A literal, cut likewise.
    const Conversion mail(Bitmap(20, 3, 8, 3, 2) + Segment(3, codes) + kRedGreenBlue + Patterns(patterns));
    EXPECT_EQ(Picture(mail, "GRF001.PCX", 20), "bgrrrgrgbbggrgrgbbgg/gggggggggggggggggggg/bbbbbbbbbbbbbbbbbbbr/");
}

TEST(Bitmap, WithColoursEndsInItsPalette) {
    const Conversion mail(Bitmap(100, 1, 8, 16) + Segment(1, Bytes({0x80, 100, 2})) + Colours("abcdef"));
    const std::string pcx = mail.directory.ReadText("GRF001.PCX");
    EXPECT_EQ(pcx.substr(0, 4), Bytes({10, 5, 1, 8}));
    // A PCX run holds at most 63 pixels, so 100 become 63 (0xFF) and 37 (0xE5). After the marker
    // 12 the palette has its full 768 bytes: the 6 given and 762 zeros, although the bitmap
    // announces 16 colours.
    EXPECT_EQ(pcx.substr(128), Bytes({0xFF, 2, 0xE5, 2, 12}) + "abcdef" + Zeros(762));
}

TEST(Bitmap, OfOtherDepths) {
    // With a colour table, each bit becomes a pixel of its colour: 0xA1, 0x40 starts with
    // 1010000101, hence "grgrrrrgrg".
    const Conversion oneBit(Bitmap(10, 2, 1, 2) + Segment(2, Bytes({2, 0xA1, 0x40, 0xC2, 0xFF})) + kRedGreenBlue);
    EXPECT_EQ(Picture(oneBit, "GRF001.PCX", 10), "grgrrrrgrg/gggggggggg/");
    // Units of two bytes. Only the start of each row fits the file's.
    const Conversion deep(Bitmap(4, 2, 16, 3) + Segment(2, Bytes({0xC4, 0, 1, 1, 2, 2, 0xC3, 1, 0})) + kRedGreenBlue);
    EXPECT_EQ(Picture(deep, "GRF001.PCX", 4), "rgrg/bbgr/");
}

TEST(Bitmap, InAFaxItemBecomesThatItem) {
    const Conversion mail(Text("a") + FaxItem("555") + OneByteBitmap(0x0F) + OneByteBitmap(0x55));
    // The text item has no title because no subject was passed. Both bitmaps become items of kind
    // 4 under the one fax title.
    EXPECT_THAT(mail.Items(), ElementsAre("~VIM1.HIL;1;", "~VIM2.HIL;4;555", "~VIM3.HIL;4;555"));
    EXPECT_THAT(mail.directory.List(), ElementsAre("BODY.CD", "~VIM1.HIL", "~VIM2.HIL", "~VIM3.HIL", "~VIMOUT.HLT"));
    EXPECT_EQ(Picture(mail, "~VIM2.HIL", 8), "####..../");
    EXPECT_EQ(Picture(mail, "~VIM3.HIL", 8), "#.#.#.#./");
}

TEST(Bitmap, InAFaxItemWithoutATitleOverwritesNoText) {
    const Conversion mail(Text("a") + Style(1, "||FaxItem") + Paragraph(1) + Text("New Fax Item:") + OneByteBitmap(1));
    EXPECT_THAT(mail.Items(), ElementsAre("~VIM1.HIL;1;", "~VIM2.HIL;4;"));
    EXPECT_THAT(mail.TextOf(), ElementsAre("  a"));
}

TEST(Bitmap, ThatIsBrokenFailsTheConversion) {
    // One row of eight pixels as a run of 0. For a two-colour bitmap the same codes are eight
    // bytes, which is too few for the 80 pixels, or ten bytes, of a later case.
    const Records row = Segment(1, Bytes({0xC8, 0}));
    const std::pair<const char*, Records> cases[] = {
        {"too many colours", Bitmap(8, 1, 8, 300) + row + kRedGreenBlue},
        {"a row is missing", Bitmap(8, 2, 8, 3) + row + kRedGreenBlue},
        {"the colours are missing", Bitmap(8, 1, 8, 3) + row},
        {"open at the next bitmap", Bitmap(8, 2, 1) + row + OneByteBitmap(0)},
        {"the codes end in a row", Bitmap(80, 1, 1) + row},
        {"more codes than the record has", Bitmap(8, 1, 1) + LongRecord(0x96, Zeros(8) + Words({1, 3}) + "\xC1x")},
        {"no pattern table", Bitmap(8, 1, 1) + Segment(1, Bytes({0x40, 1, 0}))},
        {"no such pattern", Bitmap(8, 1, 1, 0, 1) + Segment(1, Bytes({0x40, 1, 1})) + Patterns(Zeros(24))},
    };
    for (const auto& [name, records] : cases) {
        EXPECT_EQ(Conversion().Run(Text("a") + records), 1) << name;
        // The same records fail as a fax item too, where the bitmap would have become the item's
        // own file.
        EXPECT_EQ(Conversion().Run(FaxItem("555") + records), 1) << name;
    }
    // Text between a bitmap and its rows also fails the conversion, even though the missing row
    // follows.
    EXPECT_EQ(Conversion().Run(FaxItem("555") + Bitmap(8, 1, 1) + Paragraph() + Text("a") + row), 1);
}

TEST(Bitmap, WithoutPixelsIsAHeader) {
    const Conversion mail(Bitmap(0, 1, 1) + Segment(1, Bytes({0xC8, 0})) + Bitmap(8, 0, 8, 2) + Segment(0, "") +
                          kRedGreenBlue);
    EXPECT_EQ(mail.directory.ReadText("GRF001.PCX"),
              Bytes({10, 3, 1, 1}) + Words({0, 0, 0xFFFF, 0}) + Zeros(53) + Bytes({1, 0, 0, 1}) + Zeros(59));
    const std::string pcx = mail.directory.ReadText("GRF002.PCX");
    EXPECT_EQ(pcx.substr(0, 12), Bytes({10, 5, 1, 8}) + Words({0, 0, 7, 0xFFFF}));
    EXPECT_EQ(pcx.substr(128), Bytes({12, 255, 0, 0, 0, 255, 0, 0, 0, 255}) + Zeros(759));
}

TEST(Bitmap, WithoutRowsNeedsNoSegment) {
    const std::string eightWide = Bytes({10, 3, 1, 1}) + Words({0, 0, 7, 0xFFFF}) + Zeros(53) + Bytes({1, 1, 0, 1});
    const std::string empty = Bytes({10, 3, 1, 1}) + Words({0, 0, 0xFFFF, 0xFFFF}) + Zeros(53) + Bytes({1, 0, 0, 1});
    // A bitmap of no rows is complete without a segment, so text or another bitmap may follow at
    // once. The one with 8 bits still takes its colours from the record after it.
    const Conversion mail(Bitmap(8, 0, 1) + Says("a") + Bitmap(0, 0, 0) + Bitmap(8, 0, 8, 3) + kRedGreenBlue +
                          OneByteBitmap(0x0F));
    EXPECT_EQ(mail.directory.ReadText("GRF001.PCX"), eightWide + Zeros(59));
    EXPECT_EQ(mail.directory.ReadText("GRF002.PCX"), empty + Zeros(59));
    const std::string pcx = mail.directory.ReadText("GRF003.PCX");
    EXPECT_EQ(pcx.substr(0, 12), Bytes({10, 5, 1, 8}) + Words({0, 0, 7, 0xFFFF}));
    EXPECT_EQ(pcx.substr(128), Bytes({12, 255, 0, 0, 0, 255, 0, 0, 0, 255}) + Zeros(759));
    EXPECT_EQ(Picture(mail, "GRF004.PCX", 8), "####..../");
    EXPECT_THAT(mail.TextOf(),
                ElementsAre("  (Embedded image moved to file: GRF001.PCX)",
                            "  a(Embedded image moved to file: GRF002.PCX)(Embedded image moved to file:",
                            "  GRF003.PCX)(Embedded image moved to file: GRF004.PCX)"));

    const Conversion fax(FaxItem("555") + Bitmap(8, 0, 1) + Says("b"));
    // The empty bitmap has used up the fax item, so the text after it goes into a new item of kind
    // 1 with the same title.
    EXPECT_THAT(fax.Items(), ElementsAre("~VIM1.HIL;4;555", "~VIM2.HIL;1;555"));
    EXPECT_EQ(fax.directory.ReadText("~VIM1.HIL"), eightWide + Zeros(59));
    EXPECT_THAT(fax.TextOf("~VIM2.HIL"), ElementsAre("  b"));
}

TEST(Graphic, TiffAndCgmAreCopied) {
    // These 90,003 bytes need the upper word of the record's length. The segment before them
    // belongs to no bitmap and is skipped without an error.
    const std::string tiff = Repeated("II*", 30001);
    const Conversion mail(Segment(1, "stray") + Tiff(tiff) + Start() + Cgm("cgm"));
    EXPECT_EQ(mail.directory.ReadText("GRF001.TIF"), tiff);
    EXPECT_EQ(mail.directory.ReadText("GRF001.CGM"), "cgm");
    EXPECT_THAT(mail.TextOf(), ElementsAre("  (Embedded image moved to file: GRF001.TIF)",
                                           "  (Embedded image moved to file: GRF001.CGM)"));
}

}  // namespace
}  // namespace body
