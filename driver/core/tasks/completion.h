#pragma once

#include <string>

#include "driver/core/line_record.h"
#include "platform/dos/dos.h"

namespace driver {

/// Ends a task with this header: writes it into the control file, and takes the task out of the task queue once its
/// log entry is written whole. Until then the task stays there with its final status, for `FinishTask`. A task
/// without a control file leaves at once.
void CompleteTask(LineRecord& line, uint16_t slot, dos::File controlFile, ControlHeader& header);

/// Writes the log entry of a task that has ended with `status` (the one in the index) and takes it out of the task
/// queue. False when it has to wait for the disk once more.
bool FinishTask(LineRecord& line, uint16_t slot, Status status);

/// After a failed open or read of a task's control file: true when the file is not there or ends too soon, so that it
/// can never describe the task. Any other failure may pass (a file that another program holds, a drive not ready).
[[nodiscard]] bool IsGone(const dos::Dos& dos);

/// Deletes a slot's .TSK and counts it out of the task queue. The index is left to the caller.
void DeleteTaskFile(Driver& driver, uint16_t slot);

/// How a call ended, as TRANS.LST shows it: the status, the error and abort flags, and the call result.
std::string CallOutcomeText(const LineRecord& line);

}  // namespace driver
