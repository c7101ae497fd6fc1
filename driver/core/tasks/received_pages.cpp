/*
 * Builds the DCX file of a fax out of packed bytes. `StorePageData` gathers bytes into a scanline
 * in `dataBuffer`, and each complete one is appended to the current page, whose height is counted
 * in `pageHeader`. A new page first writes the final header of the one before it, then goes to the
 * end of the file and enters its offset in the table.
 */
#include "driver/core/tasks/received_pages.h"

#include <utility>

namespace driver {
namespace {

// `ymax` is the number of the last scanline, not a count. It starts at 0xFFFF and wraps to 0 with
// the first scanline, so that three scanlines leave it at 2.
PcxHeader EmptyPageHeader() {
    return {.manufacturer = kPcxManufacturer,
            .version = 2,
            .encoding = kPcxRunLengthEncoding,
            .bitsPerPixel = 1,
            .xmax = kScanlinePixels - 1,
            .ymax = kNoScanlineYet,
            .horizontalDpi = 204,
            .verticalDpi = 198,
            .planes = 1,
            .bytesPerLine = kScanlineBytes};
}

PageFault WriteAt(LineRecord& line, uint32_t offset, const Record auto& record) {
    if (!line.dataHandle.Seek(offset)) return PageFault::Seek;
    return line.dataHandle.Write(record) ? PageFault::None : PageFault::Write;
}

// When the table is full, `startPending` stays set, and so the rest of the call is dropped.
PageFault StartPage(LineRecord& line) {
    line.startPending = line.dcxPageIndex > kDcxMaxPages;
    if (line.startPending) {
        line.header.status = CasErrorCode::BadDataFile;
        line.errorFlag = true;
        return PageFault::None;
    }
    PageFault fault = HasReceivedPage(line) ? FinishPage(line) : PageFault::None;
    if (fault != PageFault::None) return fault;
    // Needed because `FinishPage` leaves the file position just behind the old page's header, in
    // the middle of the file.
    const std::optional<uint32_t> end = line.dataHandle.SeekToEnd();
    if (!end) return PageFault::Seek;

    line.pageOffset = *end;
    line.pageHeader = EmptyPageHeader();
    fault = WriteAt(line, DcxHeader::EntryOffset(line.dcxPageIndex++), Le(line.pageOffset));
    return fault != PageFault::None ? fault : WriteAt(line, line.pageOffset, line.pageHeader);
}

// A scanline of normal resolution is stored twice, so that all pages have the same.
PageFault StoreScanline(LineRecord& line, ByteView packed) {
    for (int copies = line.fineReceived ? 1 : 2; copies > 0; --copies) {
        // Checked for each copy, so the two copies of one scanline may fall on different pages. At
        // 0xFFFE the page holds 65535 scanlines, and one more would give the value that means
        // none.
        if (line.pageHeader.ymax == kNoScanlineYet - 1) {
            // Its header could not count another, so the page goes on as a new one.
            const PageFault fault = StartPage(line);
            if (fault != PageFault::None || line.startPending) return fault;
        }
        if (!line.dataHandle.WriteAll(packed)) return PageFault::Write;
        ++line.pageHeader.ymax;
    }
    return PageFault::None;
}

}  // namespace

// Runs of 0 are left out: with them the buffer could overflow.
bool GatherScanline(LineRecord& line, uint8_t byte) {
    if (std::exchange(line.runPending, false)) {
        // The byte before was a run count, and this one is its value: 0xC3 0x00 stands for three
        // bytes of 0 and takes two in the buffer. As a run adds at least 1, a scanline needs at
        // most 2 * 216 = 432 buffered bytes.
        const uint8_t length = PcxRunLength(line.dataBuffer[line.lineBufferCount - 1]);
        if (length == 0) {
            --line.lineBufferCount;
            return false;
        }
        line.scanlineBytes += length;
    } else if (IsPcxRunCount(byte)) {
        line.runPending = true;
    } else {
        ++line.scanlineBytes;
    }
    line.dataBuffer[line.lineBufferCount++] = byte;
    return line.scanlineBytes >= kScanlineBytes;
}

void ClearScanline(LineRecord& line) {
    line.runPending = false;
    line.scanlineBytes = 0;
    line.lineBufferCount = 0;
}

PageFault StorePageData(LineRecord& line, ByteView data) {
    PageFault fault = PageFault::None;
    // Also throws away a scanline that the page before left unfinished.
    if (line.startPending) {
        ClearScanline(line);
        fault = StartPage(line);
    }
    for (const uint8_t byte : data) {
        if (fault != PageFault::None || line.startPending) break;
        if (!GatherScanline(line, byte)) continue;
        fault = StoreScanline(line, ByteView(line.dataBuffer).first(line.lineBufferCount));
        ClearScanline(line);
    }
    return fault;
}

// Can be repeated, as it writes the same header to the same place. It needs a started page, whose
// `pageOffset` it uses.
PageFault FinishPage(LineRecord& line) { return WriteAt(line, line.pageOffset, line.pageHeader); }

}  // namespace driver
