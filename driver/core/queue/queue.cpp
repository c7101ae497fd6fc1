#include "driver/core/queue/queue.h"

#include <algorithm>
#include <tuple>

#include "driver/core/config/settings.h"
#include "driver/core/queue/end_mark.h"

namespace driver {
namespace {

// A higher slot would read as an error code when a submit returns it.
constexpr uint16_t kHighestSlot = INT16_MAX;

constexpr std::string_view kControlExtensions[kQueueCount] = {".TSK", ".RCV", ".LOG"};
constexpr std::string_view kReceivedFileExtension = ".BFT";

std::string_view ExtensionOf(QueueType queue) { return kControlExtensions[static_cast<size_t>(queue)]; }

std::string ReceivedFileName(uint16_t slot, uint32_t number) {
    return MakeNumberedPath("", slot, "X" + std::to_string(number) + std::string(kReceivedFileExtension));
}

bool IsReceivedFileOf(uint16_t slot, std::string_view name) {
    const std::string prefix = MakeNumberedPath("", slot, "X");
    if (!name.starts_with(prefix)) return false;
    std::string_view digits = name.substr(prefix.size());
    return name == ReceivedFileName(slot, TakeDecimal(digits));
}

bool Qualifies(const QueueIndexRecord& record, const QueueSearchState& state) {
    const bool anyUser = state.userFilter1 == 0 && state.userFilter2 == 0;
    return record.Has(state.mask) &&
           (state.statusFilter == kCasAny || state.statusFilter == StatusWord(record.status)) &&
           (anyUser || (record.userWord1 == state.userFilter1 && record.userWord2 == state.userFilter2));
}

// A number that grows in the direction of the search.
int64_t PlaceOf(uint16_t slot, const QueueIndexRecord& record, bool descending) {
    const int64_t place = int64_t{record.date.packed} << 32 | int64_t{record.time.packed} << 16 | slot;
    return descending ? -place : place;
}

}  // namespace

bool Queue::Rebuild(std::unique_ptr<IndexStore> store) {
    store_ = std::move(store);
    OpenIndex index = UpdateIndex();
    if (!index) return false;
    // Logs first, for the task files that share a slot with one.
    for (const QueueType queue : {QueueType::Log, QueueType::Task, QueueType::Receive}) {
        Counters(queue).entries = RebuildQueue(index, queue);
    }
    // Only the file receptions that this run of the driver makes add to these.
    slotsWithReceivedFiles_.clear();
    for (const std::string& name : FindReceivedFiles().value_or(std::vector<std::string>{})) {
        std::string_view digits = name;
        const uint32_t number = TakeDecimal(digits);
        const auto slot = static_cast<uint16_t>(number);
        if (number <= kHighestSlot && IsReceivedFileOf(slot, name)) ExpectReceivedFiles(slot);
    }
    return true;
}

uint16_t Queue::RebuildQueue(OpenIndex& index, QueueType queue) {
    uint16_t entered = 0;
    for (const std::string& name : dos_.files.FindFiles(QueueDirectory(config_), ExtensionOf(queue))) {
        if (EnterFile(index, queue, name)) ++entered;
    }
    return entered;
}

// True when the queue has an entry more.
bool Queue::EnterFile(OpenIndex& index, QueueType queue, const std::string& name) {
    std::string_view digits = name;
    const uint32_t number = TakeDecimal(digits);
    // Slot 0 stands for no event at all.
    if (number == 0 || number >= index.slots()) return false;
    const auto slot = static_cast<uint16_t>(number);
    // Every call opens a slot's file by the name that `Path` makes: a file of another name (07.TSK beside 7.TSK) is
    // not the one that the entry would describe.
    if (name != MakeNumberedPath("", slot, ExtensionOf(queue))) return false;
    const std::string path = QueueDirectory(config_) + name;
    QueueIndexRecord record;
    if (!index.Read(slot, record) || record.Has(MembershipOf(queue))) return false;
    dos::File file = dos::File::Open(dos_.files, path, dos::OpenMode::ReadWriteDenyWrite);
    ControlHeader header;
    const bool readable = file && file.Read(header);
    // One that had ended keeps its status until its log entry is written, so that it is not sent again. Its own entry
    // beside it may have been cut short by a stop, so it is written anew from the task.
    bool ended = queue == QueueType::Task && readable && WasEndedHere(header, slot);
    // One that cannot be read now, as another program holds it, may be readable at the next installation.
    if (!readable && dos_.files.extendedError != dos::Error::EndOfFile) return false;
    // Beside the log entry of its own task, any other task file is one that could not be deleted when it ended.
    const bool besideLog = queue == QueueType::Task && record.Has(kInLogQueue);
    const bool besideOwnLog = besideLog && record.eventType != EventType::Received;
    // So is an ended one beside a reception's entry: its slot has gone to that reception since, whose entry stays.
    const bool besideOtherLog = ended && besideLog && !besideOwnLog;
    if (besideOwnLog && readable && !ended) ended = TakeEndFromCutShortLog(slot, file, header);
    if ((besideOwnLog && !ended) || besideOtherLog) {
        file.Close();
        dos_.files.Delete(path);
        return false;
    }
    if (!readable) return false;
    if (queue == QueueType::Task && !ended) {
        header.status = Status::Pending;
        if (!file.WriteAt(0, header)) return false;
    }
    // Beside the log entry of a reception that broke off, it is a task that came after, and its own entry is to come.
    // So is the entry of an ended task.
    if (besideLog) {
        record.membership &= ~kInLogQueue;
        --Counters(QueueType::Log).entries;
    }
    // What a broken-off reception left in a waiting task's slot must not keep that task from being sent.
    const bool waitingTask = record.Has(kInTaskQueue) && queue == QueueType::Receive;
    if (!waitingTask) record.TakeFieldsOf(header);
    if (queue == QueueType::Log) record.userByte = header.logUserByte;
    record.membership |= MembershipOf(queue);
    return index.Write(slot, record);
}

// A stop may cut a task's log entry short before the mark that the task had ended has reached its file. The entry's
// header then says how it ended, and the task keeps it until its entry is written anew.
bool Queue::TakeEndFromCutShortLog(uint16_t slot, dos::File& task, ControlHeader& header) {
    ControlHeader end;
    dos::File log = OpenControlFile(QueueType::Log, slot, end);
    const std::optional<uint32_t> size = log ? log.SeekToEnd() : std::nullopt;
    if (!size || *size >= header.RecordOffset(header.fileCount) || !HasEnded(end.status)) return false;
    if (end.fileCount != header.fileCount || end.firstRecordOffset != header.firstRecordOffset) return false;
    MarkEnded(end, slot);
    if (!task.WriteAt(0, end)) return false;
    header = end;
    return true;
}

std::string Queue::Path(uint16_t slot, std::string_view extension) const {
    return MakeNumberedPath(QueueDirectory(config_), slot, extension);
}

std::string Queue::ControlPath(QueueType queue, uint16_t slot) const { return Path(slot, ExtensionOf(queue)); }

std::string Queue::ReceivedFilePath(uint16_t slot, uint32_t number) const {
    return QueueDirectory(config_) + ReceivedFileName(slot, number);
}

dos::File Queue::OpenControlFile(QueueType queue, uint16_t slot, ControlHeader& header, dos::OpenMode mode) {
    dos::File file = dos::File::Open(dos_.files, ControlPath(queue, slot), mode);
    if (file && !file.Read(header)) file.Close();
    return file;
}

std::optional<uint16_t> Queue::AllocateSlot() {
    // Received files have no fixed number, so the directory is searched for them: only where some may be left, and
    // once for all the slots tried. A search that fails could have missed some: then no slot is known to be clean.
    std::optional<std::vector<std::string>> receivedFiles;
    const std::vector<std::string> none;
    OpenIndex index = ReadIndex();
    QueueIndexRecord record;
    for (uint16_t slot = 1; slot <= kHighestSlot && index.Read(slot, record); ++slot) {
        if (record.membership != 0) continue;
        if (!receivedFiles && slotsWithReceivedFiles_.contains(slot)) {
            receivedFiles = FindReceivedFiles();
            if (!receivedFiles) return std::nullopt;
        }
        if (DeleteLeftovers(slot, receivedFiles ? *receivedFiles : none)) {
            slotsWithReceivedFiles_.erase(slot);
            return slot;
        }
    }
    return std::nullopt;
}

void Queue::ExpectReceivedFiles(uint16_t slot) { slotsWithReceivedFiles_.insert(slot); }

std::optional<std::vector<std::string>> Queue::FindReceivedFiles() {
    dos_.files.extendedError = dos::Error::None;
    std::vector<std::string> names = dos_.files.FindFiles(QueueDirectory(config_), kReceivedFileExtension);
    if (dos_.files.extendedError != dos::Error::None) return std::nullopt;
    return names;
}

// A free slot may still hold files of an earlier event, which a delete that failed left there. A new event beside them
// could be taken for theirs, or they for its own, so they go first; the lines' work files are no slot's. Control files
// go before the files that they name, as the delete calls do.
bool Queue::DeleteLeftovers(uint16_t slot, const std::vector<std::string>& receivedFiles) {
    const auto gone = [&](const std::string& path) {
        return dos_.files.Delete(path) || dos_.files.extendedError == dos::Error::FileNotFound;
    };
    for (const std::string_view extension : kControlExtensions) {
        if (!gone(Path(slot, extension))) return false;
    }
    if (!gone(Path(slot, kFaxExtension))) return false;
    return std::ranges::all_of(receivedFiles, [&](const std::string& name) {
        return !IsReceivedFileOf(slot, name) || gone(QueueDirectory(config_) + name);
    });
}

bool Queue::UpdateIndexRecord(const ControlHeader* header, uint16_t slot, MembershipChange change) {
    OpenIndex index = UpdateIndex();
    QueueIndexRecord record;
    if (!index.Read(slot, record)) return false;
    record.membership = (record.membership & ~change.clear) | change.add;
    if (change.add != 0) record.userByte = 0;
    if (header != nullptr) record.TakeFieldsOf(*header);
    return index.Write(slot, record);
}

std::optional<QueueIndexRecord> Queue::SearchQueue(QueueSearchState& state) {
    OpenIndex index = ReadIndex();
    int64_t after = INT64_MIN;
    if (state.slot != kCasAny) {
        QueueIndexRecord current;
        if (!index.Read(state.slot, current)) return std::nullopt;
        after = PlaceOf(state.slot, current, state.descending);
    }

    int64_t nearest = INT64_MAX;
    std::optional<QueueIndexRecord> winner;
    index.ForEach([&](uint16_t slot, const QueueIndexRecord& record) {
        const int64_t place = PlaceOf(slot, record, state.descending);
        if (!Qualifies(record, state) || place <= after || place >= nearest) return;
        nearest = place;
        winner = record;
        state.slot = slot;
    });
    return winner;
}

}  // namespace driver
