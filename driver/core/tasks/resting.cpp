/*
 * Keeps a line at rest, sets it up from its configuration and wakes it: the wake state restarts
 * the line into `TaskCheck`, where it looks for work.
 */
#include "driver/core/driver.h"
#include "driver/core/tasks/states.h"

namespace driver {

void TaskIdle(LineRecord& line) { line.timer = 2; }

void TaskWake(LineRecord& line) {
    line.restartDue = false;
    line.driver.hardware.RestartLine(line, TaskCheck, TaskCheck);
}

void ActivateLine(LineRecord& line, const LineConfigHead& head, const StationId& stationId, uint8_t modemRate) {
    line.active = true;
    line.wakeBit = 1 << line.lineNumber;
    line.transmitEnabled = head.transmit;
    line.receiveEnabled = head.receive;
    line.stationId = stationId.view();
    line.modemRate = modemRate;
    line.state = TaskWake;
    line.driver.scheduler.Wake(line);
}

bool AnswersCalls(const LineRecord& line) { return line.receiveEnabled != 0 && line.driver.config.answerRings != 0; }

}  // namespace driver
