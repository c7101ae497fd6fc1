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

/// After the call's end could not be written: has the line's state run again after the poll interval, with the call
/// over, while the disk may recover. False once that has gone on for a minute, and the event is to be given up.
[[nodiscard]] bool WriteEndAgainLater(LineRecord& line);

/// Gives the line's header its final status, date and call result.
void SealReceiveHeader(LineRecord& line);

/// Enters the event, whose .RCV and .LOG are written, into both queues. A polling task is done with that.
void EnterReceivedEvent(LineRecord& line);

/// Gives up an event that a file error broke off: deletes its control files and then what it had received
/// (`dataFiles`), and lets go of its slot. With the slot given up nobody could reach those files, and at the next
/// installation its .RCV would enter the queue as if it had been received; where a control file cannot be deleted,
/// the files that it names stay. Returns the DOS error that broke it off.
CasErrorCode AbandonEvent(LineRecord& line, const std::vector<std::string>& dataFiles);

/// Lets go of the slot of an event that came to nothing. A polling task is completed with `reason` as its status.
void ReleaseReceiveSlot(LineRecord& line, CasErrorCode reason);

/// Sends the line back to look for work.
void EndReception(LineRecord& line);

}  // namespace driver
