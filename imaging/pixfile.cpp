/*
 * Opens an image file as a kit document with a view on it, or copies a bitmap's bits into a kit
 * image. Either constructor leaves its outcome in status_, which callers check first. For a file,
 * LOCKPAGE puts the current page in image_ and UNLOCKPAGE clears it; a bitmap's image is current
 * from the start.
 */
#include "imaging/pixfile.h"

#include "imaging/reporting.h"
#include "imaging/session.h"
#include "platform/windows/global_memory.h"

namespace {

using imaging::REPORTKITERROR;

// A global block that is locked for as long as it lives.
class LockedBlock {
public:
    explicit LockedBlock(uint32_t size) : handle_(win::GlobalAlloc(size)) {
        if (void* memory = win::GlobalLock(handle_)) bytes_ = {static_cast<uint8_t*>(memory), size};
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    ~LockedBlock() {
        win::GlobalUnlock(handle_);
        win::GlobalFree(handle_);
    }

    // Empty when the block could not be had.
    std::span<uint8_t> bytes() const { return bytes_; }

private:
    win::HGLOBAL handle_;
    std::span<uint8_t> bytes_;
};

kit::Status Reported(kit::Status status) {
    REPORTKITERROR(nullptr, status);
    return status;
}

}  // namespace

PIXFILE::PIXFILE(const char* path) { status_ = OpenDocument(path); }

PIXFILE::PIXFILE(win::HBITMAP bitmap, uint16_t width, uint16_t height) {
    status_ = LOADBITMAPIMAGE(bitmap, width, height);
}

PIXFILE::~PIXFILE() {
    // A page of a file is released through its view by UNLOCKPAGE, so only an image made from a
    // bitmap is freed here. The view goes before the document it shows.
    if (fromBitmap_) kit::FreeImage(image_);
    if (view_ != 0) kit::PIXMVIEWFREE(view_);
    if (document_ != 0) kit::PIXMDOCFREE(document_);
}

kit::Status PIXFILE::OpenDocument(const char* path) {
    const imaging::IMAGESESSION* session = imaging::CurrentSession();
    if (session == nullptr) return kit::kNotStarted;

    kit::FileHandle file = 0;
    // Each step runs only if the one before succeeded. The document and view are members, so the
    // destructor frees them after an early return.
    kit::Status status = kit::PIXMDOCNEW(session->environment, document_);
    if (status >= 0) status = kit::PIXMFILENEW(session->environment, file);
    if (status >= 0) status = kit::PIXMFILESET(file, kit::kFilePath, path);
    if (status >= 0) status = kit::PIXMDOCADDFILE(document_, file, kit::kAtEnd, kit::kAllPages);
    if (status >= 0) status = kit::PIXMVIEWNEW(session->environment, view_);
    if (status < 0) return status;
    kit::PIXMVIEWSET(view_, kit::kViewDocument, document_);

    kit::TagSetHandle tags = 0;
    // The first page is locked just long enough to copy its file format into fileType_.
    status = kit::PIXMDOCLOCKPIXIF(document_, 0, tags);
    if (status < 0) return status;
    kit::GetTagSetValue(tags, kit::tag::kFileFormat, fileType_);
    kit::PIXMDOCUNLOCKPIXIF(document_, 0, tags);
    return status;
}

kit::Status PIXFILE::LOADBITMAPIMAGE(win::HBITMAP bitmap, uint16_t width, uint16_t height) {
    if (const kit::Status status = kit::NewImage(image_); status < 0) return Reported(status);
    // Set as soon as the image exists, so that the destructor frees it even if a later step fails.
    fromBitmap_ = true;
    kit::SetImageTag(image_, kit::tag::kWidth, width);
    kit::SetImageTag(image_, kit::tag::kCompression, kit::compression::kWordRows);
    kit::SetImageTag(image_, kit::tag::kPhotometric, kit::photometric::kBlackIsZero);

    const LockedBlock bits(win::BitmapRowBytes(width) * height);
    if (win::GetBitmapBits(bitmap, bits.bytes()) == 0) return imaging::LOADERRORTEXT(imaging::kNotEnoughMemory);
    const kit::Status written = kit::WriteImageData(image_, bits.bytes());
    // The image is finished even after a failed write, and the write's error is then the one
    // reported.
    const kit::Status finished = kit::FinishImage(image_);
    return Reported(written < 0 ? written : finished);
}

// A bitmap has no document and gives 0, though WRITEPAGE can write its image.
int16_t PIXFILE::GETPAGECOUNT() const { return document_ != 0 ? kit::PIXMDOCPAGECOUNT(document_) : int16_t{0}; }

kit::Status PIXFILE::LOCKPAGE(int16_t page) { return Reported(kit::PIXMVIEWPAGELOCK(view_, page, image_)); }

kit::Status PIXFILE::UNLOCKPAGE(int16_t page) {
    // From here until the next LOCKPAGE, WRITEPAGE finds no current image and returns 1.
    image_ = 0;
    return Reported(kit::PIXMVIEWPAGEUNLOCK(view_, page));
}
