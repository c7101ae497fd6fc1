#pragma once

#include <string>

#include "platform/dos/file.h"
#include "platform/dos/file_system.h"
#include "platform/dos/kernel.h"

namespace dos {

/// DOS on a PC, with a host directory as drive C:.
struct Dos : Kernel {
    Dos(pc::Pc& machine, const std::string& hostRoot) : Kernel(machine), files(*this, hostRoot) {}

    FileSystem files;
};

}  // namespace dos
