#pragma once

#include <cstdint>

#include "platform/windows/bitmaps.h"

/// What the renderer draws into, and whom it tells about each page.
struct USERCONTEXT {
    /// Called when the bitmap holds a page. Pages count from 1. Answers 1 when it took the page, else 0.
    int16_t (*callback)(USERCONTEXT* context, int16_t page);
    win::HDC deviceContext;
    win::HBITMAP bitmap;
    uint16_t pixelWidth, pixelHeight;
    struct {
        uint16_t left, top, right, bottom;
    } rectangle;
    uint16_t twipsWidth, twipsLength;
    uint16_t reserved;
    const win::BITMAPINFO* bitmapInfo;
    const char* outputPath;
    int16_t pageNumber;  ///< The callback's to write.
    int16_t orientation;
    uint16_t width, length;  ///< In tenths of an inch.
};

/// Stands in for _TERNWAY, the product's fax editing library.
namespace ternway {

/// The document is the file C:\DB<database>\<id>.PBM: binary PBM images, one a page. Each is drawn at the top left of
/// a white page. Returns 0, or 1 when the document is missing or damaged. A page that the callback does not take ends
/// the work, but is no failure of the renderer's.
[[nodiscard]] int16_t RenderDocument(uint16_t, uint16_t, uint16_t database, uint32_t id, USERCONTEXT* context);

}  // namespace ternway
