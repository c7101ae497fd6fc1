#pragma once

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "driver/core/queue/index_store.h"
#include "platform/dos/dos.h"

namespace driver {

/// Both wrap.
struct QueueCounters {
    uint16_t entries = 0;
    uint16_t changes = 0;

    void Added() {
        ++entries;
        ++changes;
    }
    void Removed() {
        --entries;
        ++changes;
    }
};

/// Where a search stands, and what it looks for. It goes by date, time and slot.
struct QueueSearchState {
    uint16_t slot = kCasAny;  ///< The last one found.
    uint16_t statusFilter = kCasAny;
    bool descending = false;
    Membership mask = 0;
    uint16_t userFilter1 = 0;  ///< With the next: both 0 match all.
    uint16_t userFilter2 = 0;
};

/// The extension of a received fax, beside its .RCV and .LOG.
constexpr std::string_view kFaxExtension = ".DCX";

struct MembershipChange {
    Membership clear = 0;
    Membership add = 0;
};

/// The three queues: their files in the queue directory, the index of those, and their counters.
class Queue {
public:
    Queue(dos::Dos& dos, const ConfigImage& config) : dos_(dos), config_(config) {}

    /// Takes an empty store and enters the control files of the directory. False when the store does not open.
    [[nodiscard]] bool Rebuild(std::unique_ptr<IndexStore> store);
    void ReleaseStore() { store_->Release(); }

    std::string Path(uint16_t slot, std::string_view extension) const;
    std::string ControlPath(QueueType queue, uint16_t slot) const;
    /// The path of a file that the slot's event received, numbered from 0.
    std::string ReceivedFilePath(uint16_t slot, uint32_t number) const;
    QueueCounters& Counters(QueueType queue) { return counters_[static_cast<size_t>(queue)]; }

    /// The open file, positioned after its header, which is read. It is not open if a DOS call failed.
    [[nodiscard]] dos::File OpenControlFile(QueueType queue, uint16_t slot, ControlHeader& header,
                                            dos::OpenMode mode = dos::OpenMode::ReadDenyNone);

    OpenIndex ReadIndex() { return {*store_, dos::OpenMode::ReadDenyNone}; }
    OpenIndex UpdateIndex() { return {*store_, dos::OpenMode::ReadWriteDenyWrite}; }

    /// The first free slot of which no file is left: it first deletes what a delete that failed may have left there,
    /// and passes over a slot where some of that cannot be deleted. The slot stays free until `UpdateIndexRecord`,
    /// which must follow in the same CAS call or state.
    [[nodiscard]] std::optional<uint16_t> AllocateSlot();
    /// The slot's event receives files: whatever of them a failed delete leaves is looked for when the slot is taken
    /// again. The files that a rebuild finds are expected too.
    void ExpectReceivedFiles(uint16_t slot);
    /// Changes the membership, and with a header takes the other fields from that.
    bool UpdateIndexRecord(const ControlHeader* header, uint16_t slot, MembershipChange change);
    /// Finds the next entry and moves the state to it. When there is none, the state stays.
    [[nodiscard]] std::optional<QueueIndexRecord> SearchQueue(QueueSearchState& state);

private:
    uint16_t RebuildQueue(OpenIndex& index, QueueType queue);
    bool EnterFile(OpenIndex& index, QueueType queue, const std::string& name);
    bool TakeEndFromCutShortLog(uint16_t slot, dos::File& task, ControlHeader& header);
    bool DeleteLeftovers(uint16_t slot, const std::vector<std::string>& receivedFiles);
    /// The names of all received files in the directory. None when the search failed.
    std::optional<std::vector<std::string>> FindReceivedFiles();

    dos::Dos& dos_;
    const ConfigImage& config_;
    std::unique_ptr<IndexStore> store_;
    std::array<QueueCounters, kQueueCount> counters_{};
    std::set<uint16_t> slotsWithReceivedFiles_;  ///< Slots that may hold received files; a search of all is slow.
};

}  // namespace driver
