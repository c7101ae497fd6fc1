/*
 * Writes the current image of a PIXFILE to a file through a chain of kit drivers. WRITEPAGE
 * borrows the session's source driver, and a PageWrite opens it on the image, negotiates and
 * connects a pipe, sets the output tags and runs the pipe. While it runs, the kit calls
 * XYRESCALLBACK to obtain the resolution. The source is shared by successive writes, so each one
 * disconnects it at the end.
 */
#include <string>

#include "imaging/autopipe/negotiation.h"
#include "imaging/pixfile.h"
#include "imaging/reporting.h"
#include "imaging/session.h"
#include "platform/kit/driver_manager.h"

namespace imaging {
namespace {

using namespace kit::tag;
using kit::FileFormat;
using kit::Message;

constexpr kit::Status kNoCurrentImage = 1;
constexpr int32_t kDefaultDpi = 70;

// XYRESCALLBACK reads this through an untyped pointer. The order, across and then down, is the one
// its declaration promises.
struct ResolutionContext {
    kit::Rational x;
    kit::Rational y;
};

// Every page leaves the chain with one bit a pixel and not yet packaged: PIXFPACK does that.
Tags WantedFor(const PageOutput& output) {
    const int32_t rowLayout = output.format == FileFormat::Bmp ? 7 : output.format == FileFormat::Tiff ? 3 : 1;
    const bool pcx = output.format == FileFormat::Pcx || output.format == FileFormat::Dcx;
    return {{kCompression, output.compression},
            {kRowLayout, rowLayout},
            {kPhotometric, pcx ? kit::photometric::kBlackIsZero : kit::photometric::kWhiteIsZero},
            {kConverted, 1},
            {kRasterized, 1},
            {kSamplesPerPixel, 1},
            {kBitsPerSample, 1},
            {kPackaging, kit::kNotPackaged}};
}

// The way of one page from FROMPIXM through a pipe into its file.
class PageWrite {
public:
    PageWrite(const PIXDRVHANDLESTRUC& source, kit::ImageHandle image) : source_(source), image_(image) {}
    PageWrite(const PageWrite&) = delete;
    PageWrite& operator=(const PageWrite&) = delete;
    ~PageWrite() {
        // The source is disconnected before the pipe it feeds is closed. This also runs after a
        // Run that failed halfway, when pipe_ may still be 0.
        kit::Disconnect(source_);
        if (pipe_ != 0) kit::ClosePipe(pipe_);
    }

    kit::Status Run(const PageOutput& output, bool append) {
        kit::Status status = kit::OpenDriver(source_, nullptr, image_);
        if (status >= 0) status = ConnectPipe(WantedFor(output));
        if (status >= 0) status = kit::SendPointer(source_, Message::SetPointer, kOutputPath, output.path);
        if (status < 0) return status;
        kit::SetTag(source_, kFileFormat, kit::FileFormatValue(output.format));
        if (append) kit::SetTag(source_, kAppend, 1);

        // Read before SetFit, which needs the page's own resolution to decide on scaling. The file
        // itself then gets the fax resolution if there is a fit, and its own otherwise.
        const Dpi own{SourceDpi(kXResolution), SourceDpi(kYResolution)};
        if (output.fit) SetFit(*output.fit, own);
        const Dpi dpi = output.fit ? kFaxDpi : own;
        // The driver keeps only the address, so this must live until RunPipe has returned.
        const ResolutionContext context{{dpi.x, 1}, {dpi.y, 1}};
        kit::SendPointer(source_, Message::SetPointer, kCallback, &PIXFILE::XYRESCALLBACK);
        kit::SendPointer(source_, Message::SetPointer, kCallbackContext, &context);

        status = kit::RunPipe(source_);
        // The kit signals normal completion by a status of its own, which callers of WRITEPAGE
        // expect as 0.
        return status == kit::kFinished ? 0 : status;
    }

private:
    kit::Status ConnectPipe(Tags wanted) {
        std::string text;
        kit::Status status = NegotiatePipe(source_, std::move(wanted), text);
        // The packing driver always comes last. A negotiated "A|B" becomes "A|B|PIXFPACK", and an
        // empty text, meaning no conversion is needed, becomes "PIXFPACK" alone.
        if (status >= 0) status = kit::OpenPipe(text + (text.empty() ? "PIXFPACK" : "|PIXFPACK"), pipe_);
        if (status >= 0) status = kit::SendPointer(source_, Message::Connect, 0, &pipe_);
        return status;
    }

    int32_t SourceDpi(uint16_t tag) const {
        const auto dpi = kit::Ask<kit::Rational>(source_, Message::GetRational, tag).value_or(kit::Rational{});
        // The fraction is cut off, so 1/2 gives 0. That, a missing tag, a zero denominator and a
        // negative value all end as the default of 70.
        const int32_t whole = dpi.denominator != 0 ? dpi.numerator / dpi.denominator : 0;
        return whole > 0 ? whole : kDefaultDpi;
    }

    void SetFit(Fit fit, Dpi dpi) const {
        Extent page{};
        kit::GetImageTag(image_, kWidth, page.width);
        kit::GetImageTag(image_, kLength, page.height);
        const Extent scaled = FittedExtent(page, dpi, HasHalfVerticalResolution(source_), fit);
        // The scale is a ratio of new to old size, such as 1700/850 for doubling, and is set only
        // for a side that changes.
        if (scaled.width != page.width) kit::SetRational(source_, kXScale, {scaled.width, page.width});
        if (scaled.height != page.height) kit::SetRational(source_, kYScale, {scaled.height, page.height});
        if (fit.rotate) kit::SetTag(source_, kOrientation, kit::kQuarterTurn);
        kit::SetTag(source_, kPadToBox, 1);
        // These are the sides of the output page after any turn, unlike `scaled`, which is
        // measured before it.
        kit::SetTag(source_, kWidth, fit.box.width);
        kit::SetTag(source_, kLength, fit.box.height);
    }

    const PIXDRVHANDLESTRUC& source_;
    kit::ImageHandle image_;
    kit::PipeHandle pipe_ = 0;
};

}  // namespace
}  // namespace imaging

kit::Status PIXFILE::WRITEPAGE(const imaging::PageOutput& output) {
    if (image_ == 0) return imaging::kNoCurrentImage;
    const imaging::IMAGESESSION* session = imaging::CurrentSession();
    if (session == nullptr) return kit::kNotStarted;

    imaging::PageWrite write(session->fromPixm, image_);
    const kit::Status status = write.Run(output, append_);
    // Reported while `write` still exists, so the driver has not yet been disconnected when its
    // error is looked up.
    imaging::REPORTKITERROR(&session->fromPixm, status);
    return status;
}

int16_t PIXFILE::XYRESCALLBACK(PIXDRVHANDLESTRUC* driver, intptr_t context) {
    if (driver != nullptr && driver->entry != nullptr) {
        // The context must be the ResolutionContext that Run registered, since the cast cannot
        // check it.
        const auto& resolution = *reinterpret_cast<const imaging::ResolutionContext*>(context);
        kit::SetRational(*driver, kit::tag::kXResolution, resolution.x);
        kit::SetRational(*driver, kit::tag::kYResolution, resolution.y);
    }
    return 0;
}
