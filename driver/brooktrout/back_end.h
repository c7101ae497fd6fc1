#pragma once

#include "driver/core/hardware_interface.h"

namespace driver::brooktrout {

/// The back end of Morven.
const BackEnd& TheBackEnd();

}  // namespace driver::brooktrout
