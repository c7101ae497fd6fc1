#pragma once

#include <string>
#include <vector>

#include "driver/core/line_record.h"

/// What receiving a fax and receiving files have in common.
namespace driver {

/// Starts the connect time and takes a free slot, unless a polling task has handed its own over. False without one.
[[nodiscard]] bool BeginReception(LineRecord& line);

/// Makes the line's header that of an event which is being received.
void PrepareReceiveHeader(LineRecord& line, TransferType transferType);

/// Creates the file in `dataHandle`, and names it in the line's record.
[[nodiscard]] bool CreateReceivedFile(LineRecord& line, const std::string& path);

/// Has `state` run again after the poll interval. When nothing has come for a minute, it fails the call first.
void AwaitMoreData(LineRecord& line, StateHandler state);

/// Gives the line's header its final status, date and call result.
void SealReceiveHeader(LineRecord& line);

/// Enters the event, whose .RCV and .LOG are written, into both queues. A polling task is done with that.
void EnterReceivedEvent(LineRecord& line);

/// Deletes the control files of an event that broke off, and then what it had received (`dataFiles`): with its slot
/// given up nobody could reach them, and at the next installation its .RCV would enter the queue as if it had been
/// received. Where a control file cannot be deleted, the files that it names stay.
void DiscardBrokenEvent(LineRecord& line, const std::vector<std::string>& dataFiles);

/// Lets go of the slot of an event that came to nothing. A polling task is completed with `reason` as its status.
void ReleaseReceiveSlot(LineRecord& line, CasErrorCode reason);

/// Sends the line back to look for work.
void EndReception(LineRecord& line);

}  // namespace driver
