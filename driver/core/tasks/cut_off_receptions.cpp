#include "driver/core/tasks/cut_off_receptions.h"

#include <algorithm>
#include <vector>

#include "driver/core/driver.h"
#include "driver/core/tasks/completion.h"
#include "driver/core/tasks/event_files.h"
#include "driver/core/tasks/reception.h"

namespace driver {
namespace {

// A page header counts no more: the receive goes on with a new page then.
constexpr uint32_t kMostScanlines = kNoScanlineYet;

enum class Presence { Absent, Present, Unknown };

// After a failed open or read: a file that is not there, or ends too soon, is none, for the rebuild too.
Presence AbsentOrUnknown(Driver& driver) { return IsGone(driver.dos) ? Presence::Absent : Presence::Unknown; }

struct PageExtent {
    uint32_t offset;
    uint32_t end;  ///< Where the next page begins, or the file ends.
};

std::vector<PageExtent> PagesOf(const DcxHeader& table, uint32_t fileEnd) {
    const auto listed = std::span(table.pageOffsets).first(std::min(table.PageCount(), kDcxMaxPages));
    std::vector<PageExtent> pages;
    for (const Le<uint32_t>& offset : listed) {
        uint32_t end = fileEnd;
        for (const Le<uint32_t>& other : listed) {
            if (other > offset) end = std::min<uint32_t>(end, other);
        }
        pages.push_back({offset, end});
    }
    return pages;
}

struct Scanlines {
    uint32_t count = 0;
    uint32_t end = 0;  ///< Where the last whole one ends.
};

// Finds the ends of the packed scanlines from `start` to `end` as the receive found them, in a line's buffer.
std::optional<Scanlines> CountScanlines(LineRecord& line, dos::File& dcx, uint32_t start, uint32_t end) {
    Scanlines found{.end = start};
    ClearScanline(line);
    if (!dcx.Seek(start)) return std::nullopt;
    Block block;
    for (uint32_t at = start; at < end && found.count < kMostScanlines;) {
        const std::optional<ByteSpan> read =
            dcx.ReadSome(ByteSpan(block).first(std::min<size_t>(kBlockSize, end - at)));
        if (!read) return std::nullopt;
        if (read->empty()) break;
        for (const uint8_t byte : *read) {
            ++at;
            if (!GatherScanline(line, byte)) continue;
            ClearScanline(line);
            found.end = at;
            if (++found.count == kMostScanlines) break;
        }
    }
    return found;
}

// Gives each page that still has no height the whole scanlines behind it. A page without one leaves the table, and
// where the pages end the file, it ends after their last whole scanline. Returns the number of pages left, or none
// when the disk does not let the file be mended now.
std::optional<size_t> RepairDcx(LineRecord& line, const std::string& path) {
    dos::FileSystem& files = line.driver.dos.files;
    dos::File dcx = dos::File::Open(files, path, dos::OpenMode::ReadWriteDenyWrite);
    DcxHeader table;
    if (!dcx || !dcx.Read(table)) return IsGone(line.driver.dos) ? std::optional<size_t>(0) : std::nullopt;
    const std::optional<uint32_t> size = dcx.SeekToEnd();
    if (!size) return std::nullopt;
    if (table.magic != kDcxMagic) return 0;

    std::vector<PageExtent> pages = PagesOf(table, *size);
    uint32_t fileEnd = *size;
    std::vector<uint32_t> kept;
    // From the last page back, so that the end of the file can move on to the pages before a page that is dropped.
    std::reverse(pages.begin(), pages.end());
    for (const PageExtent& page : pages) {
        PcxHeader header;
        Scanlines scanlines;
        if (uint64_t{page.offset} + sizeof header <= page.end) {
            if (!dcx.ReadAt(page.offset, header)) return std::nullopt;
            if (header.ymax != kNoScanlineYet) {
                kept.push_back(page.offset);
                continue;
            }
            const std::optional<Scanlines> counted = CountScanlines(line, dcx, page.offset + sizeof header, page.end);
            if (!counted) return std::nullopt;
            scanlines = *counted;
        }
        const bool endsFile = page.end >= fileEnd;
        if (scanlines.count == 0) {
            if (endsFile) fileEnd = std::min(fileEnd, page.offset);
            continue;
        }
        header.ymax = static_cast<uint16_t>(scanlines.count - 1);
        if (!dcx.WriteAt(page.offset, header)) return std::nullopt;
        kept.push_back(page.offset);
        if (endsFile) fileEnd = scanlines.end;
    }

    std::reverse(kept.begin(), kept.end());
    if (kept.size() != table.PageCount()) {
        DcxHeader mended;
        std::copy(kept.begin(), kept.end(), mended.pageOffsets.begin());
        if (!dcx.WriteAt(0, mended)) return std::nullopt;
    }
    if (fileEnd < *size && !(dcx.Seek(fileEnd) && dcx.EndHere())) return std::nullopt;
    return kept.size();
}

void DiscardEmptyFax(LineRecord& line, const std::string& dcxPath) {
    Driver& driver = line.driver;
    driver.dos.files.Delete(dcxPath);
    // A poll that fetched nothing keeps its task, which polls again.
    driver.dos.files.Delete(driver.queue.ControlPath(QueueType::Receive, line.receiveSlot));
    driver.log.Event("InstallDriver deleted reception ", line.receiveSlot);
}

bool IsReceived(EventType type) { return type == EventType::Received || type == EventType::PolledReceive; }

// What the slot's .LOG is to a reception whose .RCV never got its final header.
enum class LogEntry { Absent, Unknown, Another, Partial, Whole };

LogEntry LogEntryOf(Driver& driver, const ControlHeader& event, uint16_t slot) {
    ControlHeader header;
    dos::File log = driver.queue.OpenControlFile(QueueType::Log, slot, header);
    if (!log) return AbsentOrUnknown(driver) == Presence::Absent ? LogEntry::Absent : LogEntry::Unknown;
    // A task's entry, of a task that took the slot after the reception broke off in it.
    if (!IsReceived(header.eventType) || header.transferType != event.transferType) return LogEntry::Another;
    const std::optional<uint32_t> size = log.SeekToEnd();
    if (!size) return LogEntry::Unknown;
    return *size >= header.RecordOffset(header.fileCount) ? LogEntry::Whole : LogEntry::Partial;
}

// The call's end wrote the .LOG whole and was stopped before the .RCV got the same bytes. The header comes last, so
// that a stop on the way leaves the .RCV receiving still.
bool CompleteFromLog(LineRecord& line) {
    Driver& driver = line.driver;
    ControlHeader header;
    dos::File log = driver.queue.OpenControlFile(QueueType::Log, line.receiveSlot, header);
    dos::File event = driver.queue.OpenControlFile(QueueType::Receive, line.receiveSlot, line.header,
                                                   dos::OpenMode::ReadWriteDenyWrite);
    return log && event && CopyRest(log, event, line.dataBuffer) == Copied::Whole && event.WriteAt(0, header);
}

// As when a call brings nothing more. False when the event is gone or is to be tried at the next installation.
bool CompleteAsFailed(LineRecord& line) {
    Driver& driver = line.driver;
    const bool fax = line.header.transferType != TransferType::BinaryFile;
    const std::string dcxPath = driver.queue.Path(line.receiveSlot, ".DCX");
    if (fax) {
        if (line.fileRecord.fileType != FileType::Dcx) {
            line.fileRecord = {.fileType = FileType::Dcx};
            line.fileRecord.path = dcxPath;
        }
        const std::optional<size_t> pages = RepairDcx(line, dcxPath);
        if (!pages) return false;
        if (*pages == 0) {
            DiscardEmptyFax(line, dcxPath);
            return false;
        }
        line.header.totalPages = line.header.pagesSent = static_cast<uint32_t>(*pages);
        line.fileRecord.pageCount = line.fileRecord.pagesSent = static_cast<uint16_t>(*pages);
        line.header.fileCount = 1;
    }
    line.header.status = CasErrorCode::TimeOut;
    line.callResult = line.header.callResult;
    SealReceiveHeader(line);
    return fax ? WriteFaxEvent(line) == PageFault::None : WriteFileEvent(line);
}

// Whether the slot's task file describes a task, as `TaskCheck` reads it: its header and its first record.
Presence TaskOf(Driver& driver, uint16_t slot) {
    ControlHeader header;
    FileTransferRecord record;
    dos::File task = driver.queue.OpenControlFile(QueueType::Task, slot, header);
    if (task && (header.fileCount == 0 || task.ReadAt(header.firstRecordOffset, record))) return Presence::Present;
    return AbsentOrUnknown(driver);
}

// A reception that was given up when its files could not be deleted, and whose slot has been given again since. The
// receive meant to delete them: the control file goes first, so that nothing names a file that has gone.
void DiscardGivenUp(LineRecord& line) {
    Driver& driver = line.driver;
    const uint16_t slot = line.receiveSlot;
    std::vector<std::string> files;
    if (line.header.transferType != TransferType::BinaryFile) {
        files.push_back(driver.queue.Path(slot, ".DCX"));
    } else if (dos::File event = driver.queue.OpenControlFile(QueueType::Receive, slot, line.header)) {
        FileTransferRecord record;
        for (uint16_t i = 0; i < line.header.fileCount && event.ReadAt(line.header.RecordOffset(i), record); ++i) {
            files.emplace_back(record.path.view());
        }
    }
    if (!driver.dos.files.Delete(driver.queue.ControlPath(QueueType::Receive, slot))) return;
    for (const std::string& path : files) driver.dos.files.Delete(path);
    driver.log.Event("InstallDriver deleted reception ", slot);
}

void CompleteReception(Driver& driver, uint16_t slot) {
    // A line's record holds the event as the line that received it did, for the code that completes it there.
    LineRecord line(driver, 0);
    line.receiveSlot = slot;
    {
        dos::File event = driver.queue.OpenControlFile(QueueType::Receive, slot, line.header);
        if (!event) return;
        if (!event.Read(line.fileRecord)) line.fileRecord = {};
    }
    // A complete event stays as it is, also without its .LOG: the application may have deleted that entry.
    if (!IsReceived(line.header.eventType) || line.header.status != Status::Receiving) return;
    const LogEntry log = LogEntryOf(driver, line.header, slot);
    if (log == LogEntry::Unknown) return;
    const bool polled = line.header.eventType == EventType::PolledReceive;
    // A stop leaves a reception in a slot that it holds to its end. Beside another event's entry, it is one that was
    // given up, and the slot has gone to that event since.
    const Presence task = polled ? Presence::Absent : TaskOf(driver, slot);
    if (task == Presence::Unknown) return;
    if (log == LogEntry::Another || task == Presence::Present) return DiscardGivenUp(line);
    // A task file that describes no task is a leftover that `TaskCheck` would drop, and it goes before the rebuild
    // could take the slot from the reception for it.
    if (!polled) driver.dos.files.Delete(driver.queue.ControlPath(QueueType::Task, slot));

    // A .LOG cut short by the stop is written anew.
    if (log == LogEntry::Whole ? !CompleteFromLog(line) : !CompleteAsFailed(line)) return;
    if (polled) driver.dos.files.Delete(driver.queue.ControlPath(QueueType::Task, slot));
    driver.log.Event("InstallDriver completed reception ", slot);
}

}  // namespace

void CompleteCutOffReceptions(Driver& driver) {
    for (const std::string& name : driver.dos.files.FindFiles(QueueDirectory(driver.config), ".RCV")) {
        std::string_view digits = name;
        const uint32_t number = TakeDecimal(digits);
        if (number == 0 || number >= driver.config.queueSize) continue;
        const auto slot = static_cast<uint16_t>(number);
        // Only the name that the slot gives its file is that slot's, as for the rebuild.
        if (name == MakeNumberedPath("", slot, ".RCV")) CompleteReception(driver, slot);
    }
}

}  // namespace driver
