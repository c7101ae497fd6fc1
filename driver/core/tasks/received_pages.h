#pragma once

#include "driver/core/line_record.h"

/// Writes what a line receives into the DCX file that its `dataHandle` holds.
namespace driver {

/// Why a fax reception was given up once its files were there. The numbers appear in TRANS.LST.
enum class PageFault { None, Seek, Write, ReceiveFile, LogFile };

/// Takes PCX-packed scanlines, which may begin and end anywhere in `data`. With `startPending` they begin a page.
[[nodiscard]] PageFault StorePageData(LineRecord& line, ByteView data);

/// Gives the current page's header its final height.
[[nodiscard]] PageFault FinishPage(LineRecord& line);

inline bool HasReceivedPage(const LineRecord& line) { return line.dcxPageIndex > 1; }

}  // namespace driver
