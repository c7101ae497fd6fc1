#include "platform/resident/pacer.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace resident {
namespace {

using namespace std::chrono_literals;
using std::chrono::duration_cast;

constexpr auto kLongestRun = 5ms;     // for which callers are kept waiting
constexpr auto kLongestBacklog = 2s;  // of real time, which is made up for after a delay
constexpr auto kShortestRest = 5ms, kLongestRest = 1000ms;
// No host keeps up with more.
constexpr double kHighestSpeed = 1e6;

}  // namespace

double ConfiguredSpeed() {
    const char* setting = std::getenv("PC_SPEED");
    if (setting == nullptr || *setting == '\0') return 1;
    char* end = nullptr;
    const double speed = std::strtod(setting, &end);
    if (*end == '\0' && speed > 0) return std::min(speed, kHighestSpeed);
    throw std::runtime_error("PC_SPEED is not a number above 0: " + std::string(setting));
}

std::chrono::milliseconds Pacer::CatchUp() {
    const RealClock::time_point start = RealClock::now();
    const auto toVirtual = [&](Seconds real) { return duration_cast<pc::Time>(real * speed_); };
    const pc::Time passed = toVirtual(std::min<Seconds>(start - lastRun_, kLongestBacklog));
    lastRun_ = start;
    due_ = std::min(due_ + passed, clock_.now() + toVirtual(kLongestBacklog));

    // Calls take virtual time too. A PC that a burst of them has put ahead goes at half speed, rather than stand still.
    const pc::Time goal = std::max(due_, clock_.now() + passed / 2);
    while (clock_.now() < goal) {
        if (RealClock::now() - start > kLongestRun) return 0ms;
        RunTowards(goal);
    }
    const Seconds tick = pc::kTick;
    return duration_cast<std::chrono::milliseconds>(std::clamp<Seconds>(tick / speed_, kShortestRest, kLongestRest));
}

void Pacer::RunTowards(pc::Time goal) {
    if (clock_.now() >= nextIdleCall_) {
        dos_.Idle();
        nextIdleCall_ = clock_.now() + pc::kTick;
    }
    clock_.RunUntil(std::min(goal, nextIdleCall_));
}

}  // namespace resident
