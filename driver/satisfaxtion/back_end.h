#pragma once

#include "driver/core/hardware_interface.h"

/// The back end for Intel SatisFAXtion boards. It polls them: no interrupt is hooked.
namespace driver::satisfaxtion {

const BackEnd& TheBackEnd();

}  // namespace driver::satisfaxtion
