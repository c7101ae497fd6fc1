#pragma once

#include "driver/core/line_record.h"
#include "driver/core/tasks/received_pages.h"

/// The control files that complete a received event, written from the line's header and record: at the end of its
/// call, or at the next installation for a call that a stop cut off.
namespace driver {

/// A fax: its .RCV, and its .LOG as a copy, each the header and the one record, which names the DCX file.
[[nodiscard]] PageFault WriteFaxEvent(LineRecord& line);

/// Files: the header at the start of the .RCV, and then the whole .RCV, records and all, copied into a new .LOG.
[[nodiscard]] bool WriteFileEvent(LineRecord& line);

}  // namespace driver
