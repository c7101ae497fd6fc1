/*
 * Sends one small image through chains of drivers and checks the file X that comes out, or the
 * error text. The fixture starts the kit and the image library, fills the image and opens the
 * source driver on it. `Run` then connects that source to a pipe built from text and runs it. Tags
 * set on `source_` before `Run` stay in force for later runs in the same test.
 */
#include "platform/kit/driver_manager.h"
#include "platform/kit/image_library.h"
#include "tests/platform/kit/kit_test.h"

namespace kit {
namespace {

// FROMPIXM on an image of 16 x 2 pixels, whose top left corner is black.
class Pipes : public KitTest {
protected:
    Pipes() {
        // Or-ing the statuses keeps any bit of a failure, so the result is 0 only if all the calls
        // gave 0.
        EXPECT_EQ(StartKit() | StartImageLibrary() | NewImage(image_) | LoadDriver("FROMPIXM", source_), 0);
        SetImageTag(image_, tag::kWidth, 16);
        SetImageTag(image_, tag::kCompression, compression::kWordRows);
        // Two rows of two bytes: 0xC0 makes the first two pixels of the upper row black.
        EXPECT_EQ(WriteImageData(image_, Bytes{0xC0, 0, 0, 0}) | FinishImage(image_), 0);
        EXPECT_EQ(OpenDriver(source_, nullptr, image_), 0);
    }

    ~Pipes() override {
        UnloadDriver(source_);
        FreeImage(image_);
        StopImageLibrary();
        StopKit();
    }

    // Writes the file X, and returns the text of a failure.
    std::string Run(std::string_view pipeText, FileFormat format) {
        PipeHandle pipe = 0;
        Status status = OpenPipe(pipeText, pipe);
        if (status == 0) {
            SendPointer(source_, Message::Connect, 0, &pipe);
            SendPointer(source_, Message::SetPointer, tag::kOutputPath, directory_.PathOf("X").c_str());
            SetTag(source_, tag::kFileFormat, FileFormatValue(format));
            status = RunPipe(source_);
            ClosePipe(pipe);
        }
        std::array<char, 256> text{};
        // Success is `kFinished`, not 0; `text` then stays empty, which is what the tests compare
        // with.
        if (status != kFinished) GetErrorText(&source_, status, text);
        return text.data();
    }

    ImageHandle image_ = 0;
    PIXDRVHANDLESTRUC source_{};
};

TEST_F(Pipes, RunOnlyAChainWhoseDriversFitTogether) {
    using testing::HasSubstr;
    EXPECT_EQ(Run("RAS2XYZ|PIXFPACK", FileFormat::Tiff), "Unknown driver");
    EXPECT_EQ(Run("RAS2LZW", FileFormat::Tiff), "Unknown driver");
    EXPECT_THAT(Run("RUN2G3|PIXFPACK", FileFormat::Tiff), HasSubstr("RUN2G3 got compression 1"));
    EXPECT_THAT(Run("RAS2RUN|PIXFPACK", FileFormat::Tiff), HasSubstr("does not hold compression 50002"));
    EXPECT_THAT(Run("RAS2LZW|PIXFPACK", FileFormat::Dcx), HasSubstr("does not hold compression 5"));
    // This must come before the chain that works, as that one does write X.
    EXPECT_FALSE(directory_.Has("X"));

    EXPECT_EQ(Run("RAS2RUN|RUN2G4|PIXFPACK", FileFormat::Tiff), "");
    EXPECT_THAT(Shell("tiffinfo X"), HasSubstr("CCITT Group 4"));
}

TEST_F(Pipes, ScaleThenTurnThenPadInEitherPolarity) {
    SetRational(source_, tag::kXScale, {1, 2});
    SetRational(source_, tag::kYScale, {3, 1});
    SetTag(source_, tag::kOrientation, kQuarterTurn);
    SetTag(source_, tag::kPadToBox, 1);
    SetTag(source_, tag::kWidth, 21);
    SetTag(source_, tag::kLength, 10);
    // Scaling makes the 16 x 2 image 8 x 6 and its black 2 x 1 pixels 1 x 3. The quarter turn
    // makes that 6 x 8, with the black 3 x 1 in the top right corner, at x = 3 to 5. White then
    // fills up to 21 x 10 on the right and below.
    const Picture expected = Picture(21, 10).Fill(3, 0, 3, 1);
    for (const int32_t polarity : {0, 1}) {
        // The polarity changes how the file stores black, not the picture that is read back.
        SetTag(source_, tag::kPhotometric, polarity);
        ASSERT_EQ(Run("RAS2RUN|RUN2G3|PIXFPACK", FileFormat::Tiff), "");
        EXPECT_EQ(Picture::AllFromPbm(Shell("tifftopnm -respectfillorder X")).front(), expected);
        EXPECT_THAT(Shell("tiffinfo X"), testing::HasSubstr(polarity == 0 ? "min-is-white" : "min-is-black"));
    }
}

TEST_F(Pipes, AppendToNoFileOfAnotherKind) {
    SetTag(source_, tag::kAppend, 1);
    // These bytes are neither DCX nor TIFF, so both formats have to refuse, and must leave the
    // file as it was.
    const std::string letter(5000, 'x');
    directory_.Write("X", letter);
    EXPECT_THAT(Run("PCXCOMPN|PIXFPACK", FileFormat::Dcx), testing::StartsWith("Cannot append"));
    EXPECT_THAT(Run("PIXFPACK", FileFormat::Tiff), testing::StartsWith("Cannot append"));
    EXPECT_EQ(directory_.ReadText("X"), letter);
}

}  // namespace
}  // namespace kit
