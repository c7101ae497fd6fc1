#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/boards/exchange/exchange.h"
#include "tests/driver/support/fax_pc.h"

namespace simulation {

using support::Page;

/// One PC of the world, Morven or Kildar, with eight lines. It can be stopped dead and switched on again on its drive.
struct Site {
    std::string name;
    int firstLine = 0;
    /// A PC that is switched on at that moment, on that drive, or on a new one.
    std::function<std::shared_ptr<support::FaxPc>(const formats::DateTime& now,
                                                  std::shared_ptr<support::ScratchDirectory> drive)>
        make;
    std::function<int(support::FaxPc&)> install;
    std::function<std::vector<std::string>(support::FaxPc&)> boardFaults;

    std::shared_ptr<support::FaxPc> pc;  ///< Shared, so that it goes as the rig that it is.
    bool installed = false;
    pc::Time installAt = pc::Time::max();
    pc::Time faultsEnd = pc::Time::max();
    pc::Time fullDiskEnd = pc::Time::max();
    /// Whether its DOS calls have failed at some time.
    bool hadFailingCalls = false;
};

/// What excuses a loss: something that the driver had no way to keep the data through. The stray files that failing
/// DOS calls leave go by kind, in the order of `FileKind`.
enum class Excuse {
    StrayTaskFile,
    StrayReceptionFile,
    StrayLogFile,
    StrayDataFile,
};
constexpr size_t kExcuses = static_cast<size_t>(Excuse::StrayDataFile) + 1;

/// Says what was excused, as "tasks lost in failing DOS calls".
std::string_view ExcuseName(Excuse excuse);

/// A task that a driver has accepted.
struct Task {
    size_t site;
    uint16_t slot;
    std::string file;
    std::vector<Page> pages;
    int destination;  ///< A line of the world, or -1 for a number that nobody answers.
    pc::Time accepted;
    bool vanished = false;
    pc::Time vanishedBy{};
};

/// A seeded run of both drivers, calling each other on one exchange, under faults and kills. The same seed gives the
/// same run. `Run` returns what did not hold, one sentence each.
class World {
public:
    explicit World(uint32_t seed);
    ~World();

    std::vector<std::string> Run();

    /// What the run did, for the record of a long series.
    struct Counts {
        int submitted = 0, accepted = 0, aborts = 0, drops = 0, faultWindows = 0, fullDisks = 0, kills = 0;
        std::array<int, kExcuses> excused{};
    };
    const Counts& counts() const { return counts_; }

private:
    uint32_t Below(uint32_t bound) { return static_cast<uint32_t>(random_() % bound); }
    Site& RandomInstalledSite();

    void Act();
    void Submit(size_t siteIndex);
    void Abort(Site& site);
    void StartFaults(Site& site);
    void FillDisk(Site& site);
    void Kill(Site& site);
    void Install(Site& site);
    void EndTroubles();
    bool SettleDown();
    void Unsettled(Site& site);

    void Check();
    void CheckTask(const Task& task, const std::vector<std::vector<std::vector<Page>>>& received);
    void CheckQueues(Site& site);
    void CheckSlots(Site& site, const std::vector<std::string>& files,
                    const std::map<uint16_t, std::array<bool, 3>>& listed);
    void CheckNothingReceiving(Site& site);
    void Excused(Excuse excuse) { ++counts_.excused[static_cast<size_t>(excuse)]; }
    std::vector<std::vector<Page>> ReceivedFaxes(Site& site);

    void Broken(const std::string& what) { broken_.push_back(what); }

    std::mt19937 random_;
    formats::DateTime start_;
    pc::Clock clock_;
    boards::Exchange exchange_{clock_};
    std::vector<Site> sites_;
    std::vector<Task> tasks_;
    std::vector<std::string> broken_;
    Counts counts_;
    uint32_t nextDocument_ = 1;
};

}  // namespace simulation
