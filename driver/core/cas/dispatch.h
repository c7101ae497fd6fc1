#pragma once

#include "driver/core/driver.h"

namespace driver {

/// The INT 2Fh entry: serves the driver's multiplex id, and passes any other on.
void CasInterrupt(Driver& driver, pc::Registers& registers);

}  // namespace driver
