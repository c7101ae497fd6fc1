#pragma once

#include "driver/core/line_record.h"

/// Writes what a line receives into the DCX file that its `dataHandle` holds.
namespace driver {

/// Why a fax reception was given up once its files were there. The numbers appear in TRANS.LST.
enum class PageFault { None, Seek, Write, ReceiveFile, LogFile };

/// The height that a page header gives a page before its first scanline: its final one is written when it ends.
constexpr uint16_t kNoScanlineYet = 0xFFFF;

/// Takes PCX-packed scanlines, which may begin and end anywhere in `data`. With `startPending` they begin a page.
[[nodiscard]] PageFault StorePageData(LineRecord& line, ByteView data);

/// Gives the current page's header its final height.
[[nodiscard]] PageFault FinishPage(LineRecord& line);

/// Adds a packed byte to the scanline in `dataBuffer`, and follows its runs. True when it completes the scanline: of
/// 216 bytes, which a run may overshoot.
[[nodiscard]] bool GatherScanline(LineRecord& line, uint8_t byte);
/// Makes `dataBuffer` ready for the next scanline.
void ClearScanline(LineRecord& line);

inline bool HasReceivedPage(const LineRecord& line) { return line.dcxPageIndex > 1; }

}  // namespace driver
