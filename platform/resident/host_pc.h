#pragma once

#include <functional>
#include <string>

#include "platform/dos/dos.h"
#include "platform/multiplex/descriptor.h"

/// What lets a DOS program run as a process of the host, and stay resident as one.
namespace resident {

/// The PC on which this process runs its DOS program. It has the drive PC_DRIVE, the host's local time and environment,
/// and expanded memory; its INT 2Fh leads on to the programs that other processes keep resident on the same drive.
/// As DOS runs one program at a time, making one waits until the drive's previous program has ended or is resident.
class HostPc {
public:
    /// Throws when a setting is wrong.
    HostPc();

    /// Writes what is new on the DOS screen to standard output.
    void ShowScreen();

    /// Shows the screen and ends this process with 0. The call goes on in a background process, which runs the PC and
    /// answers on the id, and returns there once `unloaded` holds. Throws when the host does not allow that.
    void StayResident(uint8_t multiplexId, const std::function<bool()>& unloaded);

    const std::string driveRoot;
    pc::Clock clock;
    pc::Pc pc;
    dos::Dos dos{pc, driveRoot};

private:
    double speed_;
    multiplex::Descriptor turn_;
    pc::InterruptHandler callOtherProcess_;
};

}  // namespace resident
