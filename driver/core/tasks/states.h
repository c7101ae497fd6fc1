#pragma once

#include "driver/core/line_record.h"

/// The states of the core. A task goes down this list; the back end puts its own states in between.
namespace driver {

void TaskIdle(LineRecord& line);
void TaskWake(LineRecord& line);
void TaskCheck(LineRecord& line);
void TaskDial(LineRecord& line);

void TaskCover(LineRecord& line);
void TaskCoverText(LineRecord& line);
void TaskCoverLabels(LineRecord& line);
void TaskCoverBody(LineRecord& line);
void TaskCoverEnd(LineRecord& line);

void TaskNextFile(LineRecord& line);
void TaskPumpData(LineRecord& line);
void TaskDcxPage(LineRecord& line);
void TaskTiffPage(LineRecord& line);
void TaskAwaitEnd(LineRecord& line);
void TaskDone(LineRecord& line);

// A back end starts a reception by storing one of these two and waking the line.
void TaskReceiveDcx(LineRecord& line);
void TaskReceiveBft(LineRecord& line);
void TaskReceiveDcxPage(LineRecord& line);
void TaskReceiveBftFile(LineRecord& line);

/// The line has nothing to do and its state cannot be running, so interrupt code may take it.
inline bool IsAtRest(const LineRecord& line) {
    return line.state == TaskIdle || (line.state == TaskCheck && line.timer != 0);
}

/// For `BuildLineRecords`: makes the record that of a configured line, which starts in `TaskWake`.
void ActivateLine(LineRecord& line, const LineConfigHead& head, const StationId& stationId, uint8_t modemRate);

/// Whether incoming calls are to be answered on the line.
bool AnswersCalls(const LineRecord& line);

}  // namespace driver
