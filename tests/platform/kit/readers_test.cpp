/*
 * Feeds image files of many kinds to the kit's readers and compares the rendered pages with known
 * pictures or the failures with known texts. Most inputs come from Netpbm and libtiff tools run in
 * the scratch directory; the kinds those do not write are put together byte by byte. By convention
 * the file under test is X: `WriteBmp` writes it and `Failure` reads all its pages. `Patch`
 * changes bytes of a finished file to choose a header value or do damage.
 */
#include "formats/dcx.h"
#include "formats/pcx.h"
#include "platform/kit/files/bmp_format.h"
#include "tests/platform/kit/kit_test.h"

namespace kit {
namespace {

using formats::BytesOf;
using testing::HasSubstr;

class Readers : public KitTest {
protected:
    // The width of 101 is no multiple of 8, so the last byte of a packed row holds 5 pixels and 3
    // bits of padding.
    Readers() {
        directory_.Write("P.PBM", picture_.Pbm());
        Shell("pamtotiff P.PBM > P.TIF; pamdepth 255 P.PBM > P.PGM; pgmtoppm white P.PGM > P.PPM");
        // Unless a picture has a colour, pamtotiff writes grey.
        Shell("pgmtoppm rgb:00/00/01-white P.PGM > INK.PPM");
    }

    // The bytes of `file` from `offset` on are replaced.
    void Patch(std::string_view file, size_t offset, const Bytes& bytes) const {
        Bytes content = directory_.Read(file);
        // The patch has to fit into the file: `at` checks its first offset, and the content does
        // not grow. With no bytes, the file is written back as it was.
        std::copy(bytes.begin(), bytes.end(), &content.at(offset));
        directory_.Write(file, content);
    }

    void WriteBmp(BmpInfoHeader info, const Bytes& table, const Bytes& data) const {
        BmpFileHeader header;
        // The pixels follow the two headers and the table, which holds colours or, for
        // `BitFields`, the three masks.
        header.dataOffset = sizeof header + sizeof info + table.size();
        info.headerSize = sizeof info;
        info.planes = 1;
        Bytes file;
        for (const ByteView part : {BytesOf(header), BytesOf(info), ByteView(table), ByteView(data)}) {
            formats::Append(file, part);
        }
        directory_.Write("X", file);
    }

    // What goes wrong when all pages of X are read.
    std::string Failure() const {
        std::string detail;
        // `Attempt` turns a failure into a code, so the capture that starts here is ended below in
        // either case. Anything printed meanwhile, such as a message from the TIFF library, fails
        // the test.
        testing::internal::CaptureStderr();
        const int16_t code = Attempt(
            [&] {
                for (size_t i = 0; i < OpenImageFile(directory_.PathOf("X")).pageCount; ++i) Read("X", i);
            },
            &detail);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        return code == 0 ? "nothing" : TextOf(code) + (": " + detail);
    }

    const Picture picture_ = Picture::Scribble(101, 70);
};

TEST_F(Readers, GiveThePixelsOfEveryKindOfFile) {
    for (const char* command : {
             "pamtotiff -miniswhite P.PBM > X",
             "pamtotiff -minisblack -g4 P.PBM > X",
             "tiffcp -B -f lsb2msb -c g3:2d:fill -r 7 P.TIF X",
             "tiffcp -L -f msb2lsb -c g3 P.TIF X",
             "tiffcp -c g4 -t -w 32 -l 16 P.TIF X",
             "tiffcp -c none -f lsb2msb -t -w 16 -l 16 P.TIF X",
             "tiffcp -c lzw -8 P.TIF X",
             "tiffcp -c packbits -f lsb2msb P.TIF X",
             "pamtotiff -miniswhite -rowsperstrip 9 P.PGM > X",
             "pamdepth 65535 P.PGM | pamtotiff > X",
             "pamtotiff -indexbits=1 INK.PPM > X",
             "pamtotiff -indexbits=4 INK.PPM > X",
             "pamtotiff -truecolor INK.PPM > T; tiffcp -p separate -t -w 16 -l 48 T X",
             "pamtotiff -truecolor INK.PPM > T; tiffcp -c jpeg:100 -r 16 T X",
             "ppmtopcx P.PBM > X",
             "ppmtopcx -stdpalette P.PPM > X",
             "ppmtopcx -stdpalette -packed P.PPM > X",
             "ppmtopcx -8bit -xpos 5 -ypos 9 P.PPM > X",
             "ppmtopcx -24bit P.PPM > X",
             "ppmtobmp -bpp 1 P.PBM > X",
             "ppmtobmp -bpp 4 P.PPM > X",
             "ppmtobmp -bpp 8 -os2 P.PPM > X",
             "ppmtobmp -bpp 24 P.PPM > X",
         }) {
        Shell(command);
        // Asked first, so that a file that can not be read stops the test with the command and the
        // reason.
        ASSERT_EQ(Failure(), "nothing") << command;
        EXPECT_EQ(Read("X"), picture_) << command;
    }
}

TEST_F(Readers, HonourThePaletteOfAOneBitPcx) {
    Shell("ppmtopcx P.PBM > X");
    // Colour 0 is black and colour 1 white; the second patch swaps them, so black and white pixels
    // change places and the two counts add up to 101 * 70 = 7070.
    Patch("X", offsetof(formats::PcxHeader, palette), {0, 0, 0, 255, 255, 255});
    const int blackIsZero = Read("X").BlackCount();
    Patch("X", offsetof(formats::PcxHeader, palette), {255, 255, 255, 0, 0, 0});
    EXPECT_EQ(Read("X").BlackCount(), 101 * 70 - blackIsZero);
    // Two blacks are no palette, whatever follows them.
    Patch("X", offsetof(formats::PcxHeader, palette), {0, 0, 0, 0, 0, 0, 9, 9, 9});
    EXPECT_EQ(Read("X").BlackCount(), blackIsZero);
}

TEST_F(Readers, BringColourDownToItsShareOfBlack) {
    // Red, green and blue have 30, 59 and 11 hundredths of the brightness of white.
    Shell("for c in ff/00/00 00/ff/00 00/00/ff; do ppmmake rgb:$c 100 100; done | pamsplit - C%d; pamcat -tb C? > C");
    for (const char* command : {"pamtotiff -truecolor", "pamtotiff -lzw", "ppmtopcx", "ppmtopcx -8bit",
                                "ppmtopcx -24bit", "ppmtobmp -bpp 4", "ppmtobmp -bpp 24"}) {
        Shell(command + std::string(" C > X"));
        const Picture page = Read("X");
        // Red has 30 hundredths of the brightness, so 70 in 100 of its 10000 pixels turn black:
        // 7000. Green adds 4100 and blue 8900. The margins allow for a pattern of dots that does
        // not hit the share exactly.
        EXPECT_NEAR(page.InBox(100, 100).BlackCount(), 7000, 150) << command;
        EXPECT_NEAR(page.InBox(100, 200).BlackCount(), 7000 + 4100, 200) << command;
        EXPECT_NEAR(page.BlackCount(), 7000 + 4100 + 8900, 250) << command;
    }
}

TEST_F(Readers, TakeTheKindsOfBmpThatNetpbmDoesNotWrite) {
    // Four bytes per colour, the last one unused: index 0 is white and index 1 black.
    const Bytes whiteAndBlack{255, 255, 255, 0, 0, 0, 0, 0};
    const auto info = [](int32_t width, int32_t height, uint16_t bits, BmpCoding coding) {
        return BmpInfoHeader{.width = width, .height = height, .bitsPerPixel = bits, .coding = coding};
    };
    // From the bottom: a run and the end of the row; three pixels as they are; a move; a run; the end.
    const Picture coded = Picture(6, 4).Fill(0, 3, 4, 1).Fill(0, 2, 1, 1).Fill(2, 2, 1, 1).Fill(4, 1, 2, 1);
    // In order: 4, 1 is four black pixels; 0, 0 ends the row; 0, 3 announces the pixels 1, 0, 1
    // and a byte that pads them to an even count; 0, 2, 1, 1 moves one right and one up, from x =
    // 3 to x = 4; 2, 1 is two black pixels; 0, 1 ends the picture. Pixels passed over stay white.
    WriteBmp(info(6, 4, 8, BmpCoding::Rle8), whiteAndBlack, {4, 1, 0, 0, 0, 3, 1, 0, 1, 0, 0, 2, 1, 1, 2, 1, 0, 1});
    EXPECT_EQ(Read("X"), coded);
    // Here a byte holds two pixels, and a run takes them in turn: 2, 0x10 gives one black and one
    // white. The three single pixels fill two bytes, so no padding follows.
    WriteBmp(info(6, 4, 4, BmpCoding::Rle4), whiteAndBlack,
             {3, 0x11, 2, 0x10, 0, 0, 0, 3, 0x10, 0x10, 0, 2, 1, 1, 2, 0x11, 0, 1});
    EXPECT_EQ(Read("X"), coded);

    // Top down: white and black, then dark blue and light yellow.
    const Picture diagonal = Picture(2, 2).Fill(1, 0, 1, 1).Fill(0, 1, 1, 1);
    // A negative height means that the top row comes first. The words are 0x7FFF, 0, 0x001F and
    // 0x7FE0, with five bits per colour and blue lowest.
    WriteBmp(info(2, -2, 16, BmpCoding::Rows), {}, {0xFF, 0x7F, 0, 0, 0x1F, 0, 0xE0, 0x7F});
    EXPECT_EQ(Read("X"), diagonal);
    WriteBmp(info(2, -2, 32, BmpCoding::Rows), {}, {255, 255, 255, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 255, 255, 0});
    EXPECT_EQ(Read("X"), diagonal);
    // The masks put red in byte 1, green in byte 3 and blue in byte 2. Byte 0 belongs to no
    // colour, so the second pixel is black although that byte is 255.
    WriteBmp(info(2, -2, 32, BmpCoding::BitFields), {0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0},
             {0, 255, 255, 255, 255, 0, 0, 0, 255, 0, 255, 0, 0, 255, 0, 255});
    EXPECT_EQ(Read("X"), diagonal);
}

TEST_F(Readers, TakeAReceivedFaxWithItsPagesInAnyOrder) {
    // The corners 0, 0 and 15, 1 are inclusive, which makes the page 16 x 2 pixels.
    formats::PcxHeader page{10, 2, 1, 1, 0, 0, 15, 1, 204, 198};
    page.planes = 1;
    page.bytesPerLine = 2;
    Bytes file(BytesOf(formats::DcxHeader{}).size());
    // The second page's run of black goes on into its second row.
    for (const Bytes& data : {Bytes{0xC3, 0x00, 0xC1, 0xFF}, Bytes{0x7F, 0xC1, 0xFF, 0xC2, 0xFF}}) {
        formats::Append(file, BytesOf(page));
        formats::Append(file, data);
    }
    // The DCX header takes 4100 bytes and the first stored page 128 + 4 = 132. The table names the
    // second stored page first, so index 0 is the one that begins at 4232.
    const formats::DcxHeader header{.pageOffsets = {4100 + 132, 4100}};
    std::copy_n(BytesOf(header).begin(), sizeof header, file.begin());
    directory_.Write("X", file);

    EXPECT_EQ(Read("X", 0), Picture(16, 2).Fill(0, 0, 1, 1));
    EXPECT_EQ(Read("X", 1), Picture(16, 2).Fill(0, 0, 16, 1).Fill(0, 1, 8, 1));
    // A page does not borrow rows from the one behind it.
    Patch("X", 4100 + offsetof(formats::PcxHeader, ymax), {2});
    EXPECT_THAT(Failure(), HasSubstr("cut off"));
}

TEST_F(Readers, FindTiffPagesInAnyOrderAndConvertTheirResolution) {
    Shell(
        "pnminvert P.PBM | pamtotiff -resolutionunit centimeter -xresolution 80.3 -yresolution 38.5 > T; tiffcp P.TIF "
        "T P.TIF X");
    const ImageFile file = OpenImageFile(directory_.PathOf("X"));
    ASSERT_EQ(file.pageCount, 3U);
    // Both pages are open at once and out of order, so rendering one must not depend on which was
    // opened last.
    const Page last = file.openPage(2), second = file.openPage(1);
    EXPECT_EQ(Render(last, last.size), picture_);
    EXPECT_EQ(Render(second, second.size).BlackCount(), 101 * 70 - picture_.BlackCount());
    // Per centimetre to per inch: 80.3 * 2.54 = 203.96 and 38.5 * 2.54 = 97.79, rounded to whole
    // numbers.
    EXPECT_EQ(second.resolution.x, 204);
    EXPECT_EQ(second.resolution.y, 98);
}

TEST_F(Readers, SayWhatIsWrongAndPrintNothing) {
    const struct {
        const char* command;
        size_t patchAt;
        Bytes patch;
        const char* text;
    } cases[] = {
        {"echo BMW and others > X", 0, {}, "not a TIFF, PCX, DCX or BMP"},
        {"head -c 300 P.TIF > X", 0, {}, "Can not read TIFF directory"},
        {"tiffcp P.TIF P.TIF T; head -c 1500 T > X", 0, {}, "damaged"},
        {"pamtotiff INK.PPM | head -c -500 > X", 0, {}, "cut off: its palette or its resolution is missing"},
        {"tiffcp -c g4 P.TIF X", 40, Bytes(20, 0), "damaged: "},
        {"tiffcp -c lzw P.TIF X", 40, Bytes(20, 0xFF), "damaged: "},
        {"tiffcp -c g4 P.TIF X; tiffset -s 256 70000 X", 0, {}, "too large: 70000 x 70 pixels"},
        {"pamtotiff -lzw -rowsperstrip 60000 P.PGM > X; tiffset -s 256 9000 X; tiffset -s 257 9000 X",
         0,
         {},
         "too large"},
        {"ppmtopcx P.PBM | head -c 400 > X", 0, {}, "cut off: its data end before its last row"},
        {"ppmtopcx -8bit P.PPM | head -c -100 > X", 0, {}, "cut off"},
        {"ppmtopcx P.PBM > X", 66, {2, 0}, "damaged: its rows are too short"},
        {"ppmtopcx P.PBM > X", 65, {9}, "not supported: PCX with 9 planes of 1 bits"},
        {"printf '\\261\\150\\336\\072\\4\\20\\0\\0' > X", 0, {}, "cut off: its page table has no end"},
        {"ppmtobmp P.PBM | head -c -1 > X", 0, {}, "cut off"},
        {"ppmtobmp P.PBM > X", 18, {0x60, 0xEA, 0, 0, 0x60, 0xEA, 0, 0}, "too large: 60000 x 60000 pixels"},
        {"ppmtobmp P.PBM > X", 22, {0, 0, 0, 0x80}, "too large"},
        {"ppmtobmp P.PBM > X", 18, {0, 0}, "damaged: its size is 0 x 70 pixels"},
        {"ppmtobmp P.PBM > X", 30, {4}, "not supported"},
    };
    for (const auto& test : cases) {
        Shell(test.command);
        Patch("X", test.patchAt, test.patch);
        EXPECT_THAT(Failure(), HasSubstr(test.text)) << test.command;
    }
}

}  // namespace
}  // namespace kit
