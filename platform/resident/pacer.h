#pragma once

#include <chrono>

#include "platform/dos/kernel.h"

namespace resident {

/// The setting PC_SPEED: virtual seconds for each real one. Throws when it is not a number above 0.
double ConfiguredSpeed();

/// Runs a PC that waits at the DOS prompt, in step with real time.
class Pacer {
public:
    Pacer(dos::Kernel& dos, double speed) : dos_(dos), speed_(speed) {}

    /// Runs the PC up to the present, but only for some real milliseconds. Returns the real time until it is due again.
    std::chrono::milliseconds CatchUp();

private:
    using RealClock = std::chrono::steady_clock;
    using Seconds = std::chrono::duration<double>;

    void RunTowards(pc::Time goal);

    dos::Kernel& dos_;
    pc::Clock& clock_ = dos_.pc.clock;
    double speed_;
    RealClock::time_point lastRun_ = RealClock::now();
    pc::Time due_ = clock_.now();
    pc::Time nextIdleCall_{};
};

}  // namespace resident
