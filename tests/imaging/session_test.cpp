/*
 * Checks what the library keeps between calls: the text of the last failure, the started or
 * cleaned-up state, and open files. The message outlives later successful calls until IMAGESTARTUP
 * clears it. After IMAGECLEANUP the conversions are refused, while GETIMAGETYPE still answers.
 */
#include <filesystem>

#include "tests/imaging/imaging_test.h"

namespace imaging {
namespace {

using Session = ImagingTest;

TEST_F(Session, KeepsTheTextOfItsLastFailure) {
    WriteInput(Pictures(5, Picture(8, 8)));
    EXPECT_EQ(Message(), "");
    EXPECT_EQ(GETIMAGETYPE("C:\\IN.PBM"), kNoImage);
    EXPECT_EQ(GETIMAGETYPE("C:\\NONE"), kNoImage);
    EXPECT_EQ(Message(), "");

    // The 3 is an error code, as the message below shows, while the 5 is a real count. That
    // success leaves the earlier message in place.
    EXPECT_EQ(GETNUMBEROFIMAGES("C:\\IN.PBM"), 3);
    EXPECT_EQ(GETNUMBEROFIMAGES("c:\\in.tif"), 5);
    EXPECT_EQ(Message(), "Unknown file type");

    ASSERT_EQ(IMAGESTARTUP(), 0);
    EXPECT_EQ(Message(), "");
    EXPECT_EQ(GETNUMBEROFIMAGES("C:\\IN.TIF"), 5);
}

TEST_F(Session, IsNeededForConversionsOnly) {
    WriteInput({Picture(8, 8)});
    drive_.Write("DB1/1.PBM", Picture(8, 8).Pbm());
    EXPECT_EQ(IMAGECLEANUP(), 0);
    EXPECT_EQ(IMAGECLEANUP(), 0);

    int16_t pages = 0;
    EXPECT_EQ(CONVERTFILE("C:\\IN.TIF", "C:\\X", kDcx, 0, &pages, 1), 3);
    EXPECT_EQ(CREATEFAXABLEDCX("C:\\IN.TIF", "C:\\X", 0, 0, 85, 110), 3);
    EXPECT_EQ(NOTE2FAXABLEDCX(1, 1, "C:\\X", 2, 0, 0, &pages), 13);
    EXPECT_EQ(Message(), "");
    EXPECT_FALSE(drive_.Has("X"));
    EXPECT_EQ(GETIMAGETYPE("C:\\IN.TIF"), kTiff);
}

TEST_F(Session, HoldsNoFileOpenBetweenCalls) {
    WriteInput({Picture(8, 8)});
    // Listing the directory opens a descriptor of its own, but it does so in both counts, so they
    // stay comparable.
    const auto openFiles = [] { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); };
    const auto before = openFiles();
    EXPECT_EQ(CREATEFAXABLEDCX("C:\\IN.TIF", "C:\\X", 0, 0, 10, 10), 0);
    EXPECT_NE(CREATEFAXABLEDCX("C:\\X", "C:\\NOWHERE\\X", 0, 0, 10, 10), 0);
    EXPECT_EQ(GETIMAGETYPE("C:\\X"), kDcx);
    EXPECT_EQ(openFiles(), before);
}

TEST_F(Session, ServesTheExamplePrograms) {
    const Picture page = Picture::Scribble(200, 100);
    WriteInput({page, page});
    Shell(PROGRAMS "/faxable IN.TIF FAX.DCX && " PROGRAMS "/totiff FAX.DCX OUT.TIF");
    EXPECT_EQ(ReadTiff("OUT.TIF"), Pictures(2, page.InBox(1734, 2156)));
    // The shell prints the exit status as a last line, so the message and the status 1 are checked
    // in one string.
    EXPECT_EQ(Shell(PROGRAMS "/faxable IN.PBM FAX.DCX 2>&1; echo $?"), "IN.PBM: Unknown file type\n1\n");
}

}  // namespace
}  // namespace imaging
