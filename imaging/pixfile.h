#pragma once

#include <cstdint>
#include <optional>

#include "imaging/fitting.h"
#include "platform/kit/documents.h"
#include "platform/kit/messages.h"
#include "platform/windows/bitmaps.h"

namespace imaging {

/// Where a page goes, and as what.
struct PageOutput {
    kit::FileFormat format;
    int32_t compression;
    const char* path;
    std::optional<Fit> fit;
};

}  // namespace imaging

/// The pages of an image file, or the one page of a bitmap, and the means to write them.
class PIXFILE {
public:
    /// GETSTATUS tells whether either of these succeeded.
    explicit PIXFILE(const char* path);
    PIXFILE(win::HBITMAP bitmap, uint16_t width, uint16_t height);
    PIXFILE(const PIXFILE&) = delete;
    PIXFILE& operator=(const PIXFILE&) = delete;
    ~PIXFILE();

    /// 0, the kit's negative status, or 11 when a bitmap's bits could not be copied.
    kit::Status GETSTATUS() const { return status_; }
    /// The kit's tag 2311.
    int32_t GETFILETYPE() const { return fileType_; }
    int16_t GETPAGECOUNT() const;

    /// Makes a page of a file the current image. Pages count from 0.
    [[nodiscard]] kit::Status LOCKPAGE(int16_t page);
    kit::Status UNLOCKPAGE(int16_t page);

    void SETAPPEND(bool append) { append_ = append; }
    /// Writes the current image. Returns 0, 1 when there is none, or the kit's status, which it has reported.
    [[nodiscard]] kit::Status WRITEPAGE(const imaging::PageOutput& output);

    /// The kit calls it while a page is written. It gives `driver` the resolution that `context` points to: the
    /// numerator and denominator across and then down, four int32_t. Returns 0.
    static int16_t XYRESCALLBACK(PIXDRVHANDLESTRUC* driver, intptr_t context);

private:
    kit::Status OpenDocument(const char* path);
    kit::Status LOADBITMAPIMAGE(win::HBITMAP bitmap, uint16_t width, uint16_t height);

    kit::DocumentHandle document_ = 0;
    kit::ViewHandle view_ = 0;
    kit::ImageHandle image_ = 0;
    kit::Status status_ = 0;
    bool append_ = false;
    int32_t fileType_ = 0;
    bool fromBitmap_ = false;
};
