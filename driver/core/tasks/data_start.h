#pragma once

#include "driver/core/driver.h"
#include "driver/core/tasks/states.h"

namespace driver {

/// Tells the back end what data follow. `normal` is their format at normal resolution; fine is the next code.
inline void StartData(LineRecord& line, StateHandler next, DataFormat normal) {
    const int fine = line.header.transferType == TransferType::Fine ? 1 : 0;
    line.driver.hardware.SetDataFormat(line, next, TaskDone, static_cast<DataFormat>(static_cast<int>(normal) + fine));
}

/// Has the open data file pumped to its end.
inline void PumpWholeFile(LineRecord& line, StateHandler continuation, DataFormat normal) {
    line.continuation = continuation;
    line.byteLimit = 0;
    StartData(line, TaskPumpData, normal);
}

}  // namespace driver
