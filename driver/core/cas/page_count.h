#pragma once

#include "driver/core/driver.h"

/// The pages of a task are counted when it is submitted, so that each page's header can give their total.
namespace driver::cas {

/// Counts the first page of the cover, and sets the lines that come before its text.
[[nodiscard]] Status CountCoverHead(Driver& driver, ControlHeader& header);

/// Counts the further pages that a piece of the cover text takes. `lines` is the count on the current page.
void CountCoverText(const Driver& driver, ByteView text, uint16_t& lines, ControlHeader& header);

/// Checks a record's file, and fills in its date, size and page count. `pages` is that count before it is cut to 16
/// bits. A file of a binary file transfer is refused for nothing that it holds.
[[nodiscard]] Status ExamineFile(Driver& driver, FileTransferRecord& record, TransferType transfer, uint32_t& pages);

}  // namespace driver::cas
