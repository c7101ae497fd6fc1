#include "tests/driver/simulation/world.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "driver/core/tasks/states.h"
#include "tests/driver/kildar_rig/kildar_pc.h"
#include "tests/driver/morven_rig/morven_pc.h"
#include "tests/driver/simulation/slot_files.h"

namespace simulation {
namespace {

using namespace formats;
using namespace std::chrono_literals;
using support::FaxPc;
using support::KildarPc;
using support::MorvenPc;
using support::ScratchDirectory;

constexpr int kLinesASite = 8;
constexpr int kLines = 2 * kLinesASite;
constexpr std::string_view kNobody = "5559999";
constexpr pc::Time kEvents = 45min;
constexpr pc::Time kSettling = 3h;

// Ten minutes before midnight, on days whose end turns a month or a year.
constexpr DateTime kStarts[] = {
    {1996, 2, 28, 23, 50, 0}, {1996, 12, 31, 23, 50, 0}, {1997, 2, 28, 23, 50, 0}, {1996, 3, 5, 23, 50, 0}};

// Each task gets three attempts a minute apart, and the queues have room for every task and reception of a run.
constexpr uint8_t kRetry = 3;
constexpr uint16_t kRetryDelay = 60;
constexpr uint16_t kQueueSize = 2000;

std::string Seconds(pc::Time time) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(time).count() / 1000.0) + " s";
}

// As "the log queue", or "the receive and log queues".
std::string QueuesListing(const SlotFiles& slot) {
    std::vector<std::string_view> names;
    if (slot.inTaskQueue) names.emplace_back("task");
    if (slot.inReceiveQueue) names.emplace_back("receive");
    if (slot.inLogQueue) names.emplace_back("log");
    std::string listing = "the";
    for (size_t i = 0; i < names.size(); ++i) listing += std::string(i == 0 ? " " : " and ") + std::string(names[i]);
    return listing + (names.size() == 1 ? " queue" : " queues");
}

std::vector<Page> TrimmedPages(std::vector<Page> pages) {
    for (Page& page : pages) page = support::Trimmed(std::move(page));
    return pages;
}

}  // namespace

std::string_view ExcuseName(Excuse excuse) {
    constexpr std::string_view kNames[kExcuses] = {
        "stray .TSK files after failing DOS calls",
        "stray .RCV files after failing DOS calls",
        "stray .LOG files after failing DOS calls",
        "stray data files after failing DOS calls",
    };
    return kNames[static_cast<size_t>(excuse)];
}

World::World(uint32_t seed) : random_(seed) {
    start_ = kStarts[Below(std::size(kStarts))];
    const std::string retries = "retry=" + std::to_string(kRetry) + "\nretrydelay=" + std::to_string(kRetryDelay) +
                                "\nqueuesize=" + std::to_string(kQueueSize);

    Site& morven = sites_.emplace_back(Site{.name = "morven", .firstLine = 0});
    morven.make = [this](const DateTime& now, std::shared_ptr<ScratchDirectory> drive) -> std::shared_ptr<FaxPc> {
        support::MorvenSetup setup(kLinesASite, 0);
        setup.system.retry = kRetry;
        setup.system.retryDelay = kRetryDelay;
        setup.system.queueSize = kQueueSize;
        setup.equipment.switchedOnAt = now;
        if (!drive) return std::make_shared<MorvenPc>(clock_, exchange_, setup);
        return std::make_shared<MorvenPc>(clock_, exchange_, setup, std::move(drive));
    };
    morven.install = [](FaxPc& pc) { return static_cast<MorvenPc&>(pc).Install(); };
    morven.boardFaults = [](FaxPc& pc) { return static_cast<MorvenPc&>(pc).rack.Faults(); };

    Site& kildar = sites_.emplace_back(Site{.name = "kildar", .firstLine = kLinesASite});
    kildar.make = [this, retries](const DateTime& now,
                                  std::shared_ptr<ScratchDirectory> drive) -> std::shared_ptr<FaxPc> {
        const support::KildarSetup setup{.firstNumber = kLinesASite,
                                         .system = retries,
                                         .lines = std::vector<std::string>(kLinesASite),
                                         .equipment = {.switchedOnAt = now}};
        if (!drive) return std::make_shared<KildarPc>(clock_, exchange_, setup);
        return std::make_shared<KildarPc>(clock_, exchange_, setup, std::move(drive));
    };
    kildar.install = [](FaxPc& pc) { return static_cast<KildarPc&>(pc).Install(); };
    kildar.boardFaults = [](FaxPc& pc) { return static_cast<KildarPc&>(pc).rack.Faults(); };

    for (Site& site : sites_) {
        site.pc = site.make(start_, nullptr);
        Install(site);
    }
}

World::~World() = default;

std::vector<std::string> World::Run() {
    try {
        clock_.RunFor(20s);
        for (const pc::Time end = clock_.now() + kEvents; clock_.now() < end;) {
            clock_.RunFor(pc::kTick * (1 + Below(300)));
            EndTroubles();
            Act();
        }
        for (Site& site : sites_) {
            site.faultsEnd = site.fullDiskEnd = clock_.now();
            if (!site.installed) site.installAt = clock_.now();
        }
        EndTroubles();
        if (SettleDown()) Check();
    } catch (const std::exception& error) {
        Broken(std::string("the run stopped on an exception: ") + error.what());
    }
    return broken_;
}

Site& World::RandomInstalledSite() {
    Site& site = sites_[Below(sites_.size())];
    return site.installed ? site : sites_[0].installed ? sites_[0] : sites_[1];
}

void World::Act() {
    if (!sites_[0].installed && !sites_[1].installed) return;
    Site& site = RandomInstalledSite();
    const uint32_t choice = Below(100);
    if (choice < 62) return Submit(&site - sites_.data());
    if (choice < 72) return Abort(site);
    if (choice < 82) {
        ++counts_.drops;
        return exchange_.DropCall(static_cast<int>(Below(kLines)));
    }
    if (choice < 90) return StartFaults(site);
    if (choice < 96) return FillDisk(site);
    Kill(site);
}

void World::Submit(size_t siteIndex) {
    Site& site = sites_[siteIndex];
    Task task{.site = siteIndex, .destination = Below(8) == 0 ? -1 : static_cast<int>(Below(kLines))};
    const uint32_t pages = 1 + Below(3);
    for (uint32_t page = 0; page < pages; ++page)
        task.pages.push_back(support::MakePage(8 + Below(120), nextDocument_++));
    task.file = "T" + std::to_string(nextDocument_) + (pages == 1 ? ".PCX" : ".DCX");
    const std::string number =
        task.destination < 0 ? std::string(kNobody) : boards::Exchange::NumberOf(task.destination);

    ++counts_.submitted;
    const int16_t slot =
        site.pc->Send(number, task.file, pages == 1 ? support::MakePcx(task.pages[0]) : support::MakeDcx(task.pages));
    if (slot <= 0) return;
    ++counts_.accepted;
    task.slot = static_cast<uint16_t>(slot);
    task.accepted = clock_.now();
    // A slot is given again only when it is free: an earlier task in it has gone without its log entry.
    for (Task& earlier : tasks_) {
        if (earlier.site == siteIndex && earlier.slot == task.slot && !earlier.vanished) {
            earlier.vanished = true;
            earlier.vanishedBy = clock_.now();
        }
    }
    tasks_.push_back(std::move(task));
}

void World::Abort(Site& site) {
    ++counts_.aborts;
    site.pc->Cas(CasFunction::AbortLine, {.bx = static_cast<uint16_t>(Below(kLinesASite))});
}

void World::StartFaults(Site& site) {
    ++counts_.faultWindows;
    site.faultsEnd = clock_.now() + pc::kTick * (20 + Below(400));
    site.hadFailingCalls = true;
    const uint32_t oneIn = 4 + Below(30);
    site.pc->dos.files.fault = [random = std::mt19937(random_()), oneIn](dos::FileCall, std::string_view) mutable {
        return random() % oneIn == 0 ? dos::Error::AccessDenied : dos::Error::None;
    };
}

void World::FillDisk(Site& site) {
    ++counts_.fullDisks;
    site.fullDiskEnd = clock_.now() + pc::kTick * (50 + Below(600));
    site.pc->dos.files.freeSpace = Below(30'000);
}

void World::Kill(Site& site) {
    ++counts_.kills;
    for (const std::string& fault : site.boardFaults(*site.pc)) Broken(site.name + ": board fault: " + fault);
    const DateTime now = site.pc->pc.bios.Now();
    std::shared_ptr<ScratchDirectory> drive = site.pc->sharedDrive;
    site.pc.reset();
    site.pc = site.make(now, std::move(drive));
    site.installed = false;
    site.installAt = clock_.now() + pc::kTick * Below(2000);
    site.faultsEnd = site.fullDiskEnd = pc::Time::max();
}

void World::Install(Site& site) {
    site.installAt = pc::Time::max();
    if (site.install(*site.pc) != 0) throw std::runtime_error(site.name + " does not install: " + site.pc->dos.screen);
    site.installed = true;
}

void World::EndTroubles() {
    for (Site& site : sites_) {
        if (clock_.now() >= site.faultsEnd) {
            site.pc->dos.files.fault = nullptr;
            site.faultsEnd = pc::Time::max();
        }
        if (clock_.now() >= site.fullDiskEnd) {
            site.pc->dos.files.freeSpace.reset();
            site.fullDiskEnd = pc::Time::max();
        }
        if (clock_.now() >= site.installAt) Install(site);
    }
}

// Every task has had its attempts, and every line has come to rest.
bool World::SettleDown() {
    const auto settled = [&] {
        for (Site& site : sites_) {
            if (site.pc->EntryCount(QueueType::Task) != 0 || site.pc->DriverStatus().wakeMask != 0) return false;
            for (const auto& line : site.pc->resident->lines) {
                if (!driver::IsAtRest(*line)) return false;
            }
        }
        return true;
    };
    for (const pc::Time end = clock_.now() + kSettling; !settled(); clock_.RunFor(1s)) {
        if (clock_.now() < end) continue;
        for (Site& site : sites_) Unsettled(site);
        return false;
    }
    return true;
}

void World::Unsettled(Site& site) {
    const std::string after = site.name + ": after " + Seconds(kSettling) + ", ";
    if (const uint16_t mask = site.pc->DriverStatus().wakeMask; mask != 0) {
        Broken(after + "the wake mask is " + std::to_string(mask));
    }
    for (const auto& line : site.pc->resident->lines) {
        if (driver::IsAtRest(*line)) continue;
        const LineStatus status = site.pc->StatusOfLine(line->lineNumber);
        Broken(after + "line " + std::to_string(line->lineNumber) + " is in state " +
               std::to_string(status.stateNumber) + " with task " + std::to_string(status.taskSlot));
    }
    for (const uint16_t slot : site.pc->Slots(QueueType::Task)) {
        const Entry task = ReadEntry(site.pc->drive.Read(FaxPc::InQueue(std::to_string(slot) + ".TSK")));
        driver::QueueIndexRecord record;
        if (!site.pc->resident->queue.ReadIndex().Read(slot, record)) record = {};
        Broken(after + "task " + std::to_string(slot) + " (" + task.FirstPath() + ") is still queued, with status " +
               std::to_string(static_cast<int>(record.status.value())) + " and membership " +
               std::to_string(record.membership) + " in the index");
    }
}

// A reception with status 0 says that its fax arrived whole: it names its DCX, and every page of that reads.
std::vector<std::vector<Page>> World::ReceivedFaxes(Site& site) {
    std::vector<std::vector<Page>> faxes;
    for (const uint16_t slot : site.pc->Slots(QueueType::Receive)) {
        const Entry received = ReadEntry(site.pc->drive.Read(FaxPc::InQueue(std::to_string(slot) + ".RCV")));
        if (!received.header || received.header->transferType == TransferType::BinaryFile) continue;
        const bool done = received.header->status == Status::Ok;
        const std::string what = site.name + ": reception " + std::to_string(slot) + " has status 0";
        const std::string path = received.FirstPath();
        if (path.empty()) {
            if (done) Broken(what + " and names no fax file");
            continue;
        }
        try {
            faxes.push_back(TrimmedPages(support::ReadDcx(site.pc->drive.Read(FaxPc::InQueue(NameInPath(path))))));
        } catch (const std::exception& error) {
            if (done) Broken(what + " and " + error.what());
        }
    }
    return faxes;
}

void World::Check() {
    std::vector<std::vector<std::vector<Page>>> received;
    for (Site& site : sites_) {
        for (const std::string& fault : site.boardFaults(*site.pc)) Broken(site.name + ": board fault: " + fault);
        received.push_back(ReceivedFaxes(site));
        CheckQueues(site);
        CheckNothingReceiving(site);
    }
    for (const Task& task : tasks_) CheckTask(task, received);
    for (Site& site : sites_) {
        if (site.pc->CasResult(CasFunction::UnloadDriver) != 0) Broken(site.name + ": the driver does not unload");
        if (site.pc->dos.files.OpenHandles() != 0) Broken(site.name + ": files stay open after unloading");
    }
}

void World::CheckTask(const Task& task, const std::vector<std::vector<std::vector<Page>>>& received) {
    Site& site = sites_[task.site];
    const std::string what = site.name + ": task " + std::to_string(task.slot) + " (" + task.file + ", accepted at " +
                             Seconds(task.accepted) + ")";
    const std::string log = FaxPc::InQueue(std::to_string(task.slot) + ".LOG");
    // Neither a kill nor a faltering disk excuses it: the task file stays until its log entry has been written.
    const std::string lost = what + " has gone without a log entry";
    if (task.vanished) return Broken(lost + ": its slot was given again at " + Seconds(task.vanishedBy));
    if (!site.pc->drive.Has(log)) return Broken(lost);

    // Nor does it excuse a log entry cut short, which cannot say which task it was.
    const Entry entry = ReadEntry(site.pc->drive.Read(log));
    if (!entry.header || entry.FirstPath().empty()) {
        return Broken(what + " has a log entry of only " + std::to_string(site.pc->drive.Read(log).size()) + " bytes");
    }
    // Another event in the slot: the task has gone, and a reception has had its slot since.
    if (!entry.FirstPath().ends_with(task.file)) return Broken(lost + ": its slot holds " + entry.FirstPath());
    if (entry.header->status != Status::Ok) return;
    if (task.destination < 0) return Broken(what + " has status 0, but nobody answers its number");

    const size_t far = static_cast<size_t>(task.destination / kLinesASite);
    const std::vector<Page> pages = TrimmedPages(task.pages);
    if (std::ranges::find(received[far], pages) != received[far].end()) return;
    // Nothing excuses it: a page that the far end confirmed is whole on its disk, a kill's cut-off reception is
    // completed at the next installation, and a call's end that its disk refuses is written again.
    Broken(what + " has status 0, but " + sites_[far].name + " line " + std::to_string(task.destination) +
           " has no fax with its " + std::to_string(pages.size()) + " pages");
}

void World::CheckQueues(Site& site) {
    const std::vector<std::string> files = site.pc->QueueDirectory();
    std::map<uint16_t, std::array<bool, 3>> listed;  // By slot, whether each queue lists it.
    for (const auto& [queue, extension] : {std::pair{QueueType::Task, ".TSK"}, std::pair{QueueType::Receive, ".RCV"},
                                           std::pair{QueueType::Log, ".LOG"}}) {
        const std::vector<uint16_t> slots = site.pc->Slots(queue);
        if (const uint16_t count = site.pc->EntryCount(queue); slots.size() != count) {
            Broken(site.name + ": the " + extension + " queue counts " + std::to_string(count) + " entries and finds " +
                   std::to_string(slots.size()));
        }
        for (const uint16_t slot : slots) {
            if (std::ranges::find(files, std::to_string(slot) + extension) == files.end()) {
                Broken(site.name + ": slot " + std::to_string(slot) + " has no " + extension + " file");
            }
            listed[slot][static_cast<size_t>(queue)] = true;
        }
    }
    CheckSlots(site, files, listed);
    if (site.pc->dos.files.OpenHandles() != 0) {
        Broken(site.name + ": " + std::to_string(site.pc->dos.files.OpenHandles()) + " files stay open at rest");
    }
}

// Only a failed DOS call can leave a file behind that its event does not own: a task file that could not be deleted, or
// the files of a reception that broke off. That is excused while its slot is free, or where it is a leftover of the
// slot's own event. Once a later event has taken the slot, the file mixes with that event's own.
void World::CheckSlots(Site& site, const std::vector<std::string>& files,
                       const std::map<uint16_t, std::array<bool, 3>>& listed) {
    std::map<uint16_t, SlotFiles> slots;
    for (const std::string& name : files) {
        const uint16_t slot = SlotOfFile(name);
        // TRANS.LST and CHRONO.DAT belong to no slot; a control file that no slot names is a stray all the same.
        if (slot == 0 && KindOf(name) == FileKind::Data) continue;
        SlotFiles& held = slots[slot];
        held.slot = slot;
        if (const auto queues = listed.find(slot); queues != listed.end()) {
            held.inTaskQueue = queues->second[static_cast<size_t>(QueueType::Task)];
            held.inReceiveQueue = queues->second[static_cast<size_t>(QueueType::Receive)];
            held.inLogQueue = queues->second[static_cast<size_t>(QueueType::Log)];
        }
        held.files.emplace(name, site.pc->drive.Read(FaxPc::InQueue(name)));
    }
    for (const auto& [slot, held] : slots) {
        for (const Stray& stray : StraysOf(held)) {
            if (stray.besideLaterEvent) {
                Broken(site.name + ": " + stray.name + " is left beside a later event, in a slot of " +
                       QueuesListing(held));
            } else if (site.hadFailingCalls) {
                Excused(static_cast<Excuse>(stray.kind));
            } else {
                Broken(site.name + ": " + stray.name + " is not in the index");
            }
        }
    }
}

// Once the queues have run empty, every reception has ended, also one that a stop cut off. A reception file that the
// receive queue does not list, in a free slot or in one that has gone to another event since, is one that could not
// be deleted when its reception was given up, which `CheckSlots` judges.
void World::CheckNothingReceiving(Site& site) {
    driver::OpenIndex index = site.pc->resident->queue.ReadIndex();
    for (const std::string& name : site.pc->QueueDirectory()) {
        if (!name.ends_with(".RCV")) continue;
        const Entry received = ReadEntry(site.pc->drive.Read(FaxPc::InQueue(name)));
        driver::QueueIndexRecord record;
        if (!received.header || received.header->status != Status::Receiving) continue;
        if (!index.Read(static_cast<uint16_t>(std::stoul(name)), record) || !record.Has(driver::kInReceiveQueue)) {
            continue;
        }
        Broken(site.name + ": " + name + " is still receiving, in a slot of membership " +
               std::to_string(record.membership));
    }
    const bool read = index.ForEach([&](uint16_t slot, const driver::QueueIndexRecord& record) {
        if (record.membership == 0) return;
        if (record.status == Status::Receiving || record.Has(driver::kInProgress)) {
            Broken(site.name + ": slot " + std::to_string(slot) + " is in the index with status " +
                   std::to_string(static_cast<int>(record.status.value())) + " and membership " +
                   std::to_string(record.membership));
        }
    });
    if (!read) Broken(site.name + ": the index cannot be read to its end");
}

}  // namespace simulation
