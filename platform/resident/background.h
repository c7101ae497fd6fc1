#pragma once

#include "platform/multiplex/descriptor.h"

namespace resident {

/// Closes all but the three standard files, so that staying resident keeps no pipe of the caller's open. It must come
/// before the program opens anything.
void CloseInheritedFiles();

/// Moves the program into a new process. The old one only waits, and ends with 0 at `Detach`, or else with a failure.
class Background {
public:
    Background();

    /// Lets go of the terminal, the standard files and the current directory.
    void Detach();

private:
    multiplex::Descriptor foreground_;
};

}  // namespace resident
