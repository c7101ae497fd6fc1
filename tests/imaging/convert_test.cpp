/*
 * Converts image files with CONVERTFILE and compares the pixels that come back with the pages that
 * went in. The fixture makes a three-page IN.TIF, Run converts it, and netpbm or libtiff reads the
 * result, so the library is not judged by its own reader alone. Further tests cover refusals,
 * damaged input and outputs that cannot be written. There the page count matters too: it includes
 * the page at which the conversion stopped.
 */
#include <filesystem>

#include "tests/imaging/imaging_test.h"
#include "tests/support/file_size_limit.h"

namespace imaging {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class Convert : public ImagingTest {
protected:
    Convert() {
        WriteInput(pages_, 300, 150);
        drive_.MakeDirectory("OUT");
    }

    // With `single` at 0 the output is a stem, to which the page number and an extension are
    // added.
    IMAGEERROR Run(const std::string& output, int16_t type, int16_t kind = 0, int16_t single = 1) {
        return CONVERTFILE("C:\\IN.TIF", output.c_str(), type, kind, &count_, single);
    }

    // Widths that fill no byte, that fill words, and that take several make-up codes; a white and a black row.
    const Pictures pages_{Picture::Scribble(101, 60), Picture::Scribble(1728, 50, 2),
                          Picture::Scribble(5300, 40, 3).InBox(5300, 43).Fill(0, 41, 5300, 1)};
    // Starts at -1, so a call that does not set it is noticed.
    int16_t count_ = -1;
};

TEST_F(Convert, ToEveryKindOfTiff) {
    const char* const names[] = {"CCITT Group 3", "CCITT Group 4", "LZW", "PackBits", "Scheme: None"};
    // The kind is also the index into `names`, so the names must stay in the order of the kinds.
    for (int16_t kind = 0; kind < 5; ++kind) {
        ASSERT_EQ(Run("C:\\X", kTiff, kind), 0) << Message();
        EXPECT_EQ(count_, 3);
        EXPECT_EQ(ReadTiff("X"), pages_) << names[kind];
        // The 2>&1 stands inside the parentheses that Shell adds, so it brings libtiff's warnings
        // into the text before Shell discards the error output. Without it the check for "Warning"
        // could not fail.
        EXPECT_THAT(Shell("tiffinfo -D X 2>&1"), AllOf(HasSubstr(names[kind]), HasSubstr("300, 150 pixels/inch"),
                                                       HasSubstr("min-is-white"), Not(HasSubstr("Warning"))));
    }
}

TEST_F(Convert, ToAT4TiffAsTheFaxDriverTakesIt) {
    WriteInput({Picture(1728, 2)});
    ASSERT_EQ(Run("C:\\X", kTiff, kTiffT4), 0);
    // One strip of 9 bytes lies directly behind the 8-byte TIFF header, where the span below looks
    // for it. The 4 in tag 292 announces fill bits that let each EOL end on a byte boundary.
    EXPECT_THAT(Shell("tiffdump X"), AllOf(HasSubstr("little-endian"), HasSubstr("(258) SHORT (3) 1<1>"),
                                           HasSubstr("(266) SHORT (3) 1<2>"), HasSubstr("(292) LONG (4) 1<4>"),
                                           HasSubstr("(273) LONG (4) 1<8>"), HasSubstr("(279) LONG (4) 1<9>")));
    // Twice an EOL that ends a byte and the codes of 1728 and 0 white pixels, with bit 0 first.
    const formats::Bytes file = drive_.Read("X");
    // The white codes 010011011 and 00110101 take 17 bits, or B2 59 and one bit of 01 with the
    // bits reversed. The other 7 bits of that byte already serve as zeros of the second EOL, which
    // therefore needs only 80 and not 00 80: 5 + 4 = 9 bytes.
    EXPECT_THAT(std::span(file).subspan(8, 9), ElementsAre(0x00, 0x80, 0xB2, 0x59, 0x01, 0x80, 0xB2, 0x59, 0x01));
}

TEST_F(Convert, FilesOfLibtiffAndNetpbmBecomeEveryTypeThatTheyReadBack) {
    const Picture page = Picture::Scribble(203, 77);
    drive_.Write("P.PBM", page.Pbm());
    Shell("pamtotiff -g4 -xresolution 150 -yresolution 75 P.PBM > P.TIF; pamdepth 255 P.PBM | pgmtoppm white > P.PPM");
    const struct {
        ImageType type;
        const char* reader;
    } outputs[] = {{kBmp, "bmptopnm"}, {kPcx, "pcxtoppm"}, {kDcx, ""}, {kTiff, "tifftopnm -respectfillorder"}};
    for (const char* command : {
             "pamtotiff -minisblack P.PBM > IN",
             "tiffcp -B -f lsb2msb -c g3:2d:fill -r 5 P.TIF IN",
             "tiffcp -c none -t -w 32 -l 32 P.TIF IN",
             "tiffcp -c lzw P.TIF IN",
             "tiffcp -c packbits P.TIF IN",
             "pamtotiff -truecolor P.PPM > IN",
             "ppmtopcx P.PBM > IN",
             "ppmtopcx -8bit P.PPM > IN",
             "ppmtopcx -24bit P.PPM > IN",
             "ppmtobmp -bpp 1 P.PBM > IN",
             "ppmtobmp -bpp 8 P.PPM > IN",
             "ppmtobmp -bpp 24 P.PPM > IN",
         }) {
        // Each command replaces IN, and each of the 12 inputs goes through 8 conversions: one each
        // to BMP, PCX and DCX, and five to TIFF.
        Shell(command);
        for (const auto& output : outputs) {
            const int16_t kinds = output.type == kTiff ? 5 : 1;
            for (int16_t kind = 0; kind < kinds; ++kind) {
                ASSERT_EQ(CONVERTFILE("C:\\IN", "C:\\X", output.type, kind, &count_, 1), 0) << command << Message();
                const Pictures read = output.type == kDcx ? ReadDcx("X") : ReadWith(output.reader + std::string(" X"));
                EXPECT_THAT(read, ElementsAre(page)) << command << " to " << output.type << kind;
            }
        }
    }
}

TEST_F(Convert, ToAFileForEachPage) {
    drive_.Write("OUT/P2.PCX", "in the way");
    for (const int16_t type : std::initializer_list<int16_t>{kBmp, kPcx, kTiff, 99}) {
        ASSERT_EQ(Run("C:\\OUT\\P", type, 0, 0), 0);
        EXPECT_EQ(count_, 3);
    }
    // Four types of three pages each. The old P2.PCX was replaced, so it adds nothing to the
    // count, and type 99 gave the DCX files.
    EXPECT_EQ(drive_.List("OUT").size(), 12U);
    for (size_t i = 0; i < pages_.size(); ++i) {
        const std::string name = "OUT/P" + std::to_string(i + 1);
        EXPECT_THAT(ReadWith("bmptopnm " + name + ".BMP"), ElementsAre(pages_[i]));
        EXPECT_THAT(ReadWith("pcxtoppm " + name + ".PCX"), ElementsAre(pages_[i]));
        EXPECT_THAT(ReadTiff(name + ".TIF"), ElementsAre(pages_[i]));
        EXPECT_THAT(ReadDcx(name + ".DCX"), ElementsAre(pages_[i]));
    }
    // Behind a path of the host the extension is added in lower case, behind a C: path in
    // capitals.
    ASSERT_EQ(Run(drive_.PathOf("host"), kPcx, 0, 0), 0);
    EXPECT_TRUE(drive_.Has("host3.pcx"));
}

TEST_F(Convert, ToOneFileOfAnyTypeAndBackLosesNothing) {
    for (const ImageType type : {kBmp, kDcx, kPcx, kTiff}) {
        ASSERT_EQ(Run("C:\\X", type), 0);
        // The name has no extension, so the type has to come from the contents.
        EXPECT_EQ(GETIMAGETYPE("C:\\X"), type);
        ASSERT_EQ(CONVERTFILE("C:\\X", "C:\\BACK", kTiff, kTiffT6, &count_, 1), 0);
        EXPECT_EQ(ReadTiff("BACK"), pages_) << type;
        EXPECT_THAT(Shell("tiffinfo BACK"), HasSubstr("300, 150 pixels/inch"));
    }
}

TEST_F(Convert, Gives70DpiToAPageWithoutResolution) {
    // A horizontal resolution of 0 makes WriteInput leave out both.
    WriteInput({pages_[0]}, 0);
    ASSERT_EQ(Run("C:\\X", kTiff), 0);
    EXPECT_THAT(Shell("tiffinfo X"), HasSubstr("70, 70 pixels/inch"));
}

TEST_F(Convert, RefusesBeforeAnythingIsDeleted) {
    drive_.Write("X", "kept");
    drive_.Write("P1.TIF", "kept");
    // P3.TIF is the input under another name. Only the third page would hit it, so all page names
    // must be checked before P1.TIF is touched.
    std::filesystem::create_hard_link(drive_.PathOf("IN.TIF"), drive_.PathOf("P3.TIF"));
    const auto before = drive_.List();

    EXPECT_EQ(Run("C:\\X", kTiff, 7), 3);
    EXPECT_EQ(Run("C:\\X", kTiff, -1), 3);
    EXPECT_EQ(CONVERTFILE("C:\\NONE", "C:\\X", kDcx, 0, &count_, 1), 3);
    EXPECT_EQ(Message(), "Unknown file type");
    EXPECT_EQ(Run(drive_.PathOf("OUT/../IN.TIF"), kDcx), 2);
    EXPECT_EQ(Run("C:\\P", kTiff, 0, 0), 2);
    EXPECT_EQ(Run("C:\\" + std::string(248, 'N'), kTiff, 0, 0), 2);
    EXPECT_EQ(Message(), "Output file name/path is invalid");

    // A refused call sets the count to 0 rather than leaving the -1.
    EXPECT_EQ(count_, 0);
    EXPECT_EQ(drive_.List(), before);
    EXPECT_EQ(drive_.ReadText("X") + drive_.ReadText("P1.TIF"), "keptkept");
    // 247 letters are still accepted where 248 were refused. This comes last because it does write
    // files, which would upset the comparisons above.
    EXPECT_EQ(Run("C:\\" + std::string(247, 'N'), kTiff, 0, 0), 0);
}

TEST_F(Convert, TakesLongPaths) {
    // The two folders alone make 401 characters, while each name stays below the host's limit of
    // 255.
    const std::string folder = std::string(200, 'a') + '/' + std::string(200, 'b');
    const std::string input = drive_.Write(folder + "/in", drive_.Read("IN.TIF"));
    EXPECT_EQ(GETIMAGETYPE(input.c_str()), kTiff);
    ASSERT_EQ(CONVERTFILE(input.c_str(), drive_.PathOf(folder + "/out").c_str(), kDcx, 0, &count_, 1), 0);
    EXPECT_EQ(ReadDcx(folder + "/out"), pages_);
}

TEST_F(Convert, StopsAtADamagedPageWithTheKitsCodeAndText) {
    ASSERT_EQ(Run("C:\\X", kDcx), 0);
    // The loss falls on the last page, whose data end the file. IN.TIF is now a DCX file in spite
    // of its name.
    Shell("head -c -50 X > IN.TIF");
    EXPECT_EQ(Run("C:\\X", kTiff), kit::kCutOff);
    EXPECT_EQ(Message(), "The image is cut off: its data end before its last row");
    EXPECT_EQ(count_, 3);
    EXPECT_THAT(ReadTiff("X"), ElementsAre(pages_[0], pages_[1]));
}

TEST_F(Convert, ReportsAnOutputThatCannotBeWritten) {
    EXPECT_EQ(Run("C:\\NOWHERE\\X", kDcx), kit::kCannotWrite);
    EXPECT_EQ(Message(), "Cannot write the output file: No such file or directory");
    EXPECT_EQ(count_, 1);
    EXPECT_EQ(Run("C:\\OUT", kDcx), kit::kCannotWrite);
    {
        // Uncompressed, the first two pages take 13 * 60 + 216 * 50 = 11580 bytes and fit, but the
        // third needs 663 * 43 = 28509 more. The inner block lifts the limit before the tools run.
        const support::FileSizeLimit full(20'000);
        EXPECT_EQ(Run("C:\\X", kTiff, kTiffUncompressed), kit::kCannotWrite);
    }
    EXPECT_THAT(ReadTiff("X"), ElementsAre(pages_[0], pages_[1]));
}

TEST_F(Convert, FillsADcxFileUpTo1023Pages) {
    WriteInput({Picture(8, 1)});
    // One page more than the table can name: it has 1024 entries, and the last must stay 0 to end
    // it.
    Shell("mv IN.TIF ONE; tiffcp $(yes ONE | head -1024) IN.TIF");
    EXPECT_EQ(Run("C:\\X", kDcx), kit::kCannotAppend);
    EXPECT_THAT(Message(), HasSubstr("at most 1023 pages"));
    EXPECT_EQ(count_, 1024);
    EXPECT_EQ(formats::RecordAt<formats::DcxHeader>(drive_.Read("X")).PageCount(), 1023U);
}

}  // namespace
}  // namespace imaging
