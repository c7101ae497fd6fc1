#pragma once

#include "driver/core/line_record.h"
#include "driver/core/tasks/received_pages.h"

/// The control files that complete a received event, written from the line's header and record: at the end of its
/// call, or at the next installation for a call that a stop cut off. The .LOG is written whole before the .RCV gets
/// its final header, so that a stop between the two leaves a .RCV that is still receiving beside the .LOG that
/// completes it.
namespace driver {

/// A fax: its .LOG, and then its .RCV, each the header and the one record, which names the DCX file.
[[nodiscard]] PageFault WriteFaxEvent(LineRecord& line);

/// The .RCV alone: a fax's record, and then the header, which ends its receiving.
[[nodiscard]] bool WriteReceiveEntry(LineRecord& line);

/// Files: a new .LOG of the header and the records that the .RCV holds, and then the header at the start of the .RCV.
[[nodiscard]] bool WriteFileEvent(LineRecord& line);

enum class Copied { Whole, UpToAFailedRead, NotWritten };

/// Copies what follows in `from` to `to`, each from where it stands, through the buffer.
[[nodiscard]] Copied CopyRest(dos::File& from, dos::File& to, ByteSpan buffer);

}  // namespace driver
