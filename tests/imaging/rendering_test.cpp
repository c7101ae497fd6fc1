/*
 * Renders a stored two-page document to a DCX file through NOTE2FAXABLEDCX and compares the pages
 * with the pictures they came from. The fixture writes the document afresh for each test, and Run
 * supplies its handle and ID, so a test varies the orientation, size and output path. The count
 * starts at -1, which shows whether a call has touched it.
 */
#include "platform/windows/global_memory.h"
#include "tests/imaging/imaging_test.h"

namespace imaging {
namespace {

using testing::ElementsAre;

class Rendering : public ImagingTest {
protected:
    // Dropping three characters removes the second picture's own "P4" line, so its header can be
    // written again with a comment inside.
    Rendering() { drive_.Write("DB7/70000.PBM", small_.Pbm() + "\nP4 # a comment\n" + large_.Pbm().substr(3)); }

    IMAGEERROR Run(int16_t orientation, uint16_t width, uint16_t length, const char* output = "C:\\X") {
        return NOTE2FAXABLEDCX(7, 70000, output, orientation, width, length, &count_);
    }

    const Picture small_ = Picture::Scribble(101, 60);
    const Picture large_ = Picture::Scribble(1800, 450, 2);
    int16_t count_ = -1;
};

TEST_F(Rendering, GivesEachPagePixelForPixel) {
    drive_.Write("X", std::string(500'000, 'x'));
    ASSERT_EQ(Run(2, 0, 0), 0) << Message();
    EXPECT_EQ(count_, 2);
    EXPECT_THAT(ReadDcx("X"), ElementsAre(small_.InBox(1734, 2156), large_.InBox(1734, 2156)));

    ASSERT_EQ(Run(0, 10, 20), 0);
    EXPECT_THAT(ReadDcx("X"), ElementsAre(small_.InBox(196, 408), large_.InBox(196, 408)));

    ASSERT_EQ(Run(kRotated, 10, 20), 0);
    drive_.Write("PAGE", large_.InBox(196, 408).Pbm());
    EXPECT_EQ(ReadDcx("X").at(1), ReadWith("pamflip -cw PAGE").at(0));
    EXPECT_EQ(win::GlobalBlockCount(), 0U);
}

TEST_F(Rendering, ChecksItsArgumentsInOrder) {
    // Each call mends one argument: handle, ID and path are all bad at first, which gives 9, then
    // 10 once the handle is 7, then 1.
    EXPECT_EQ(NOTE2FAXABLEDCX(0, 0, nullptr, 2, 0, 0, &count_), 9);
    EXPECT_EQ(Message(), "Invalid Vessra Database Handle");
    EXPECT_EQ(NOTE2FAXABLEDCX(7, 0, nullptr, 2, 0, 0, &count_), 10);
    EXPECT_EQ(Message(), "Invalid Vessra ID");
    EXPECT_EQ(Run(2, 0, 0, nullptr), 1);
    EXPECT_EQ(Message(), "Input file name/path is invalid");
    EXPECT_EQ(count_, -1);

    // This failure comes after the argument checks and has already set the count to 0, where those
    // left it at -1.
    EXPECT_EQ(Run(2, 322, 1), 12);
    EXPECT_EQ(Message(), "Cannot create bitmap");
    EXPECT_EQ(count_, 0);
    EXPECT_EQ(Run(2, 321, 1), 0);
}

TEST_F(Rendering, FailsWhenTheDocumentOrAnyPageDoes) {
    EXPECT_EQ(NOTE2FAXABLEDCX(7, 1, "C:\\X", 2, 0, 0, &count_), 13);
    EXPECT_EQ(Message(), "Cannot render note in bitmap");
    EXPECT_EQ(count_, 0);

    // The renderer itself returns 0 in both cases.
    EXPECT_EQ(Run(2, 10, 10, "C:\\NOWHERE\\X"), 13);
    EXPECT_EQ(count_, 1);
    win::SetMemoryShortage({.refuseFromSize = 1});
    EXPECT_EQ(Run(2, 10, 10), 13);
    win::SetMemoryShortage({});
    EXPECT_FALSE(drive_.Has("X"));
    EXPECT_EQ(Run(2, 10, 10), 0);

    // Only the second picture loses bytes, so the first page is still counted.
    Shell("truncate -s -10 DB7/70000.PBM");
    EXPECT_EQ(Run(2, 10, 10), 13);
    EXPECT_EQ(count_, 1);
}

}  // namespace
}  // namespace imaging
