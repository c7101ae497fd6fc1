#pragma once

#include <functional>
#include <memory>

#include "driver/core/hardware_interface.h"
#include "formats/config_image.h"
#include "platform/boards/exchange/exchange.h"
#include "platform/pc/pc.h"

/// What makes a build of the driver a program of the host.
namespace programs {

/// Fits into the PC the boards that the configuration describes, connected to the exchange. They stay for as long as
/// the object that it returns lives.
using BoardFitter =
    std::function<std::shared_ptr<void>(pc::Pc& pc, boards::Exchange& exchange, const formats::ConfigImage& config)>;

/// Runs the driver's program with the DOS switches of the command line. Returns its exit code, or ends this process
/// with 0 when the driver stays resident: a background process then goes on answering its calls.
int RunResidentProgram(const driver::BackEnd& backEnd, const BoardFitter& fitBoards, int argc, char** argv);

}  // namespace programs
