// The exports that turn a stored document into a DCX file. The renderer draws each page, and calls back to have it
// written.
#include "imaging/glenrow.h"
#include "imaging/guarded.h"
#include "imaging/reporting.h"

namespace imaging {
namespace {

// Sides are in tenths of an inch, so 85 by 110 is a page of 8.5 by 11 inches. NOTE2FAXABLEDCX puts
// these in for each side passed as 0, so one can be given and the other left out.
constexpr uint16_t kDefaultWidth = 85;
constexpr uint16_t kDefaultLength = 110;
// The pixels of a side are worked out in 16 bits.
constexpr uint16_t kMostTenths = UINT16_MAX / kFaxDpi.x;
// An inch has 1440 twips: the default width of 85 becomes 12240.
constexpr uint16_t kTwipsPerTenth = 144;
// The one orientation whose bitmap has the fax's own resolutions. The others have them crosswise.
constexpr int16_t kPortrait = 2;

// The renderer's result need not show that a page failed.
bool pageFailed = false;

// Owns a device context or a bitmap.
class GdiObject {
public:
    GdiObject(uint16_t handle, void (*release)(uint16_t)) : handle_(handle), release_(release) {}
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    ~GdiObject() { release_(handle_); }

    uint16_t handle() const { return handle_; }

private:
    uint16_t handle_;
    void (*release_)(uint16_t);
};

// The division by 10 comes last so that no fraction is lost early: at 200 dots per inch, 85 tenths
// would give 1700 pixels. Render adds the handles and the bitmap info.
USERCONTEXT ContextFor(const char* output, int16_t orientation, uint16_t width, uint16_t length) {
    const Dpi dpi = orientation == kPortrait ? kFaxDpi : Dpi{kFaxDpi.y, kFaxDpi.x};
    USERCONTEXT context{};
    context.callback = PROCESSBITMAP;
    context.pixelWidth = width * dpi.x / 10;
    context.pixelHeight = length * dpi.y / 10;
    context.rectangle = {0, 0, context.pixelWidth, context.pixelHeight};
    context.twipsWidth = width * kTwipsPerTenth;
    context.twipsLength = length * kTwipsPerTenth;
    context.outputPath = output;
    context.orientation = orientation;
    context.width = width;
    context.length = length;
    return context;
}

// A pixel of 0 is black and one of 1 is white. The header size stops short of the colour table.
win::BITMAPINFO BitmapInfoFor(const USERCONTEXT& context) {
    return {.headerSize = offsetof(win::BITMAPINFO, colours),
            .width = context.pixelWidth,
            .height = context.pixelHeight,
            .planes = 1,
            .bitsPerPixel = 1,
            .pixelsPerMetreAcross = 8070,
            .pixelsPerMetreDown = 7755,
            .coloursUsed = 2,
            .colours = {{{0, 0, 0}, {255, 255, 255}}}};
}

// Takes the context by value because it completes it with its own handles, and PROCESSBITMAP
// writes the page number into this same copy. The bitmap is declared after the device context and
// is therefore released first. `info` must outlive the rendering, since the context only points to
// it.
IMAGEERROR Render(uint16_t database, uint32_t id, USERCONTEXT context, int16_t& pageCount) {
    const GdiObject deviceContext(win::CreateCompatibleDC(), win::DeleteDC);
    if (deviceContext.handle() == 0) return LOADERRORTEXT(kNotEnoughMemory);
    const win::BITMAPINFO info = BitmapInfoFor(context);
    const GdiObject bitmap(win::CreateDIBitmap(deviceContext.handle(), info), win::DeleteObject);
    if (bitmap.handle() == 0) return LOADERRORTEXT(kCannotCreateBitmap);
    context.deviceContext = deviceContext.handle();
    context.bitmap = bitmap.handle();
    context.bitmapInfo = &info;

    // The flag is shared by all calls and would keep an earlier failure if it were not cleared
    // here.
    pageFailed = false;
    const int16_t result = ternway::RenderDocument(0, 0, database, id, &context);
    pageCount = context.pageNumber;
    return result != 0 || pageFailed ? LOADERRORTEXT(kCannotRender) : IMAGEERROR{0};
}

// Page 1 starts the file and later pages are appended. A rotated page has its extents swapped: a
// bitmap of 1100 by 850 is fitted to 850 by 1100.
bool RENDERPAGETODCX(const USERCONTEXT& context, const char* path, int16_t page) {
    const Extent size{context.bitmapInfo->width, context.bitmapInfo->height};
    PIXFILE file(context.bitmap, size.width, size.height);
    if (file.GETSTATUS() != 0) return false;
    file.SETAPPEND(page >= 2);
    const bool rotate = context.orientation == kRotated;
    const Fit fit{rotate ? Extent{size.height, size.width} : size, rotate};
    return file.WRITEPAGE({kit::FileFormat::Dcx, kit::compression::kPcx, path, fit}) == 0;
}

}  // namespace
}  // namespace imaging

using namespace imaging;

IMAGEERROR NOTE2FAXABLEDCX(uint16_t database, uint32_t id, const char* output, int16_t orientation, uint16_t width,
                           uint16_t length, int16_t* pageCount) {
    // These three refusals leave the caller's count untouched; after them it is set to 0 before
    // anything else can fail.
    if (database == 0) return LOADERRORTEXT(kInvalidDatabase);
    if (id == 0) return LOADERRORTEXT(kInvalidId);
    if (output == nullptr) return LOADERRORTEXT(kInvalidInput);
    int16_t unwanted = 0;
    int16_t& count = pageCount != nullptr ? *pageCount : unwanted;
    count = 0;
    if (width > kMostTenths || length > kMostTenths) return LOADERRORTEXT(kCannotCreateBitmap);
    const USERCONTEXT context =
        ContextFor(output, orientation, width != 0 ? width : kDefaultWidth, length != 0 ? length : kDefaultLength);
    return Guarded(kNotEnoughMemory, [&] { return Render(database, id, context, count); });
}

// The page number is recorded before the attempt to write, so a failed page still counts. The flag
// carries the failure to Render, whatever the renderer makes of the returned 0.
int16_t PROCESSBITMAP(USERCONTEXT* context, int16_t page) {
    context->pageNumber = page;
    const int16_t written = Guarded(0, [&] { return RENDERPAGETODCX(*context, context->outputPath, page); });
    if (written == 0) pageFailed = true;
    return written;
}
