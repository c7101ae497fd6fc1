/*
 * Turns images into DCX files for the fax driver with CREATEFAXABLEDCX and checks how pages are
 * scaled, turned and placed. Each page ends up at the top left of a white box at 204 x 196 dpi.
 * Most tests make IN.TIF, call Run and compare the decoded pages with pictures drawn or flipped
 * independently.
 */
#include "tests/imaging/imaging_test.h"

namespace imaging {
namespace {

using testing::ElementsAre;

class Faxable : public ImagingTest {
protected:
    // Width and length are in tenths of an inch: 85 gives 8.5 * 204 = 1734 pixels and 110 gives 11
    // * 196 = 2156.
    static IMAGEERROR Run(int16_t orientation = 0, uint16_t width = 85, uint16_t length = 110) {
        return CREATEFAXABLEDCX("C:\\IN.TIF", "C:\\X", 0, orientation, width, length);
    }
};

TEST_F(Faxable, ScalesAPageByItsResolutionAndThenIntoTheBox) {
    const struct {
        int width, height, xDpi, yDpi;
        int16_t orientation;
        int fittedWidth, fittedHeight;
    } cases[] = {
        {1728, 2200, 200, 200, 0, 1693, 2156},  // 200 is not below 196, so it is only shrunk.
        {1700, 1100, 200, 100, 0, 1734, 2156},
        {1728, 1078, 204, 98, 0, 1728, 2156},  // A normal-resolution fax keeps
                                               // its height.
        {600, 300, 300, 150, 0, 600, 600},
        {3468, 1000, 400, 400, 0, 1734, 500},
        {70, 35, 0, 0, 0, 204, 98},
        {9000, 1, 300, 300, 0, 1734, 1},
        {3332, 1000, 400, 400, kRotated, 500, 1666},
    };
    // A page without resolution counts as 70 dpi, so 70 x 35 becomes 204 x 98. The page of 9000 x
    // 1 would shrink to a fraction of a row and keeps one.
    for (const auto& test : cases) {
        WriteInput({Picture(test.width, test.height).Fill(0, 0, test.width, test.height)}, test.xDpi, test.yDpi);
        ASSERT_EQ(Run(test.orientation), 0) << Message();
        // Turning exchanges the sides of the box: 11 * 204 = 2244 across and 8.5 * 196 = 1666
        // down.
        Picture expected = test.orientation == kRotated ? Picture(2244, 1666) : Picture(1734, 2156);
        EXPECT_THAT(ReadDcx("X"), ElementsAre(expected.Fill(0, 0, test.fittedWidth, test.fittedHeight))) << test.width;
    }
}

TEST_F(Faxable, WritesEveryPageAsTheFaxDriverReadsIt) {
    const Pictures pages{Picture::Scribble(101, 60), Picture::Scribble(150, 196, 2)};
    WriteInput(pages, 300, 300);
    drive_.Write("X", "replaced");
    ASSERT_EQ(Run(0, 10, 10), 0);
    EXPECT_THAT(ReadDcx("X"), ElementsAre(pages[0].InBox(204, 196), pages[1].InBox(204, 196)));

    const formats::Bytes file = drive_.Read("X");
    const auto header = formats::RecordAt<formats::PcxHeader>(file, sizeof(formats::DcxHeader));
    EXPECT_EQ(header.horizontalDpi, 204);
    EXPECT_EQ(header.verticalDpi, 196);
    EXPECT_EQ(header.bytesPerLine, 26);
    // The driver looks at no palette: a 1 bit is white, in the padding too.
    ASSERT_EQ(Run(0, 10, 20), 0);
    // The longer box ends in white rows. DAh is C0h + 26, a run of the 26 bytes of one row, and
    // each row has a run of its own.
    EXPECT_THAT(drive_.ReadText("X"), testing::EndsWith("\xDA\xFF\xDA\xFF"));
}

TEST_F(Faxable, TurnsClockwise) {
    WriteInput({Picture::Scribble(101, 60)});
    ASSERT_EQ(Run(kRotated, 10, 20), 0);
    // WriteInput leaves IN.PBM behind, from which netpbm makes the expected page.
    EXPECT_THAT(ReadDcx("X"), ElementsAre(ReadWith("pamflip -cw IN.PBM").at(0).InBox(408, 196)));
}

TEST_F(Faxable, RefusesWhatItCannotDo) {
    WriteInput({Picture(8, 8)});
    drive_.Write("X", "kept");
    EXPECT_EQ(CREATEFAXABLEDCX("C:\\IN.PBM", "C:\\X", 0, 0, 85, 110), 3);
    EXPECT_EQ(CREATEFAXABLEDCX("C:\\IN.TIF", "C:\\in.tif", 0, 0, 85, 110), 2);
    EXPECT_EQ(Run(0, 0, 110), 12);
    // 3213 tenths would be 65545 pixels, more than 16 bits can hold.
    EXPECT_EQ(Run(0, 3213, 10), 12);
    EXPECT_EQ(drive_.ReadText("X"), "kept");

    Shell("tiffset -s 257 100000 IN.TIF");
    EXPECT_EQ(Run(), kit::kTooLarge);
    EXPECT_EQ(Message(), "The image is too large: 8 x 100000 pixels");
}

TEST_F(Faxable, LeavesNoFileForAnInputWithoutPages) {
    drive_.Write("IN.TIF", formats::BytesOf(formats::DcxHeader{}));
    drive_.Write("X", "old");
    // Success, although the old output is removed and nothing takes its place.
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(drive_.Has("X"));
}

}  // namespace
}  // namespace imaging
