#pragma once

#include <string>

#include "driver/core/line_record.h"

namespace driver {

/// Takes a task out of the task queue for good, and leaves its log entry with this header, if that can be created.
void CompleteTask(LineRecord& line, uint16_t slot, dos::File controlFile, ControlHeader& header);

/// Deletes a slot's .TSK and counts it out of the task queue. The index is left to the caller.
void DeleteTaskFile(Driver& driver, uint16_t slot);

/// How a call ended, as TRANS.LST shows it: the status, the error and abort flags, and the call result.
std::string CallOutcomeText(const LineRecord& line);

}  // namespace driver
