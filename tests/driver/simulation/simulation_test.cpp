// Runs the world for a few seeds, or for those that SIMULATION_SEEDS names, as "7" or "1000-4999".

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "tests/driver/simulation/world.h"

namespace simulation {
namespace {

// Both ends belong to the range: "1000-4999" gives 4000 seeds, "7" gives just 7, and without the
// variable the seeds are 1, 2 and 3. A range that runs backwards gives none, and text that does
// not start with a number makes `std::stoul` throw.
std::vector<uint32_t> Seeds() {
    const char* chosen = std::getenv("SIMULATION_SEEDS");
    const std::string range = chosen != nullptr ? chosen : "1-3";
    const size_t dash = range.find('-');
    const auto first = static_cast<uint32_t>(std::stoul(range.substr(0, dash)));
    const auto last = dash == std::string::npos ? first : static_cast<uint32_t>(std::stoul(range.substr(dash + 1)));
    std::vector<uint32_t> seeds;
    for (uint32_t seed = first; seed <= last; ++seed) seeds.push_back(seed);
    return seeds;
}

class Simulation : public testing::TestWithParam<uint32_t> {};

TEST_P(Simulation, EverythingHolds) {
    World world(GetParam());
    const std::vector<std::string> broken = world.Run();
    const World::Counts& counts = world.counts();
    RecordProperty("accepted", counts.accepted);
    // These failures do not end the test, so each broken rule is reported and the summary is still
    // printed.
    for (const std::string& what : broken) ADD_FAILURE() << what;
    std::cout << "seed " << GetParam() << ": " << counts.accepted << " of " << counts.submitted << " tasks accepted, "
              << counts.aborts << " aborts, " << counts.drops << " drops, " << counts.faultWindows
              << " spells of failing DOS calls, " << counts.fullDisks << " full disks, " << counts.kills
              << " kills; excused:";
    // "none", or each cause that excused anything, as ", 3 tasks lost on a full disk".
    const char* separator = " ";
    for (size_t excuse = 0; excuse < kExcuses; ++excuse) {
        if (counts.excused[excuse] == 0) continue;
        std::cout << std::exchange(separator, ", ") << counts.excused[excuse] << ' '
                  << ExcuseName(static_cast<Excuse>(excuse));
    }
    // The separator is still a blank only if the loop printed nothing, as the first excuse turns
    // it into a comma.
    std::cout << (*separator == ' ' ? " none\n" : "\n");
}

// The seed becomes the end of the test's name, so that a failure shows which seed to run again.
INSTANTIATE_TEST_SUITE_P(Seed, Simulation, testing::ValuesIn(Seeds()),
                         [](const auto& seed) { return std::to_string(seed.param); });

}  // namespace
}  // namespace simulation
