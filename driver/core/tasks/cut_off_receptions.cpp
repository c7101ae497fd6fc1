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
// where the pages end the file, it ends after their last whole scanline. The file is cut first: a stop on the way
// leaves a page that is still to be given its height, or a table that still lists a page beyond the end, and so the
// next try comes to the same file. Returns the number of pages left, or none when the disk does not let the file be
// mended now.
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
    std::vector<std::pair<uint32_t, PcxHeader>> heights;
    // From the last page back, so that the end of the file can move on to the pages before a page that is dropped.
    std::reverse(pages.begin(), pages.end());
    for (const PageExtent& page : pages) {
        PcxHeader header;
        Scanlines scanlines;
        const bool endsFile = page.end >= fileEnd;
        if (uint64_t{page.offset} + sizeof header <= page.end) {
            if (!dcx.ReadAt(page.offset, header)) return std::nullopt;
            const bool high = header.ymax != kNoScanlineYet;
            // A page that has its height may still end in part of a scanline: a stop cut the file short after
            // the height was written.
            if (high && !endsFile) {
                kept.push_back(page.offset);
                continue;
            }
            const std::optional<Scanlines> counted = CountScanlines(line, dcx, page.offset + sizeof header, page.end);
            if (!counted) return std::nullopt;
            scanlines = *counted;
            if (high) {
                kept.push_back(page.offset);
                fileEnd = scanlines.end;
                continue;
            }
        }
        if (scanlines.count == 0) {
            if (endsFile) fileEnd = std::min(fileEnd, page.offset);
            continue;
        }
        header.ymax = static_cast<uint16_t>(scanlines.count - 1);
        heights.emplace_back(page.offset, header);
        kept.push_back(page.offset);
        if (endsFile) fileEnd = scanlines.end;
    }

    if (fileEnd < *size && !(dcx.Seek(fileEnd) && dcx.EndHere())) return std::nullopt;
    for (const auto& [offset, header] : heights) {
        if (!dcx.WriteAt(offset, header)) return std::nullopt;
    }
    std::reverse(kept.begin(), kept.end());
    if (kept.size() != table.PageCount()) {
        DcxHeader mended;
        std::copy(kept.begin(), kept.end(), mended.pageOffsets.begin());
        if (!dcx.WriteAt(0, mended)) return std::nullopt;
    }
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

bool IsEarlier(const ControlHeader& one, const ControlHeader& other) {
    return std::pair(one.date, one.time) < std::pair(other.date, other.time);
}

// Whether the last page of the DCX has its final height, as the end of a call leaves it before it writes the .LOG.
Presence FinishedDcx(Driver& driver, uint16_t slot) {
    dos::File dcx =
        dos::File::Open(driver.dos.files, driver.queue.Path(slot, kFaxExtension), dos::OpenMode::ReadDenyNone);
    DcxHeader table;
    if (!dcx || !dcx.Read(table)) return AbsentOrUnknown(driver);
    if (table.magic != kDcxMagic || table.PageCount() == 0) return Presence::Absent;
    PcxHeader last;
    if (!dcx.ReadAt(table.pageOffsets[std::min(table.PageCount(), kDcxMaxPages) - 1], last)) {
        return AbsentOrUnknown(driver);
    }
    return last.ymax != kNoScanlineYet ? Presence::Present : Presence::Absent;
}

// What the slot's .LOG is to a reception whose .RCV never got its final header. One that the call's end wrote has
// the reception's own kind, line and first record, was written no earlier than the reception began, and comes after
// all that the reception received: the pages are finished, or every file has its record in the .RCV. Another one
// that was written before the reception began is a leftover of an event that had ended.
enum class LogEntry { Absent, Unknown, Leftover, Another, CutShort, Whole };

LogEntry LogEntryOf(Driver& driver, const ControlHeader& event, uint16_t slot, ControlHeader& end) {
    dos::File log = driver.queue.OpenControlFile(QueueType::Log, slot, end);
    if (!log) return AbsentOrUnknown(driver) == Presence::Absent ? LogEntry::Absent : LogEntry::Unknown;
    const LogEntry other = IsEarlier(end, event) ? LogEntry::Leftover : LogEntry::Another;
    if (end.eventType != event.eventType || end.transferType != event.transferType ||
        end.firstRecordOffset != event.firstRecordOffset || end.completingLine != event.completingLine ||
        end.status == Status::Receiving || other == LogEntry::Leftover) {
        return other;
    }
    if (event.transferType == TransferType::BinaryFile) {
        if (end.fileCount != event.fileCount) return other;
    } else if (const Presence finished = FinishedDcx(driver, slot); finished != Presence::Present) {
        return finished == Presence::Unknown ? LogEntry::Unknown : other;
    }
    const std::optional<uint32_t> size = log.SeekToEnd();
    if (!size) return LogEntry::Unknown;
    return *size >= end.RecordOffset(end.fileCount) ? LogEntry::Whole : LogEntry::CutShort;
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

// The record that the receive wrote first, also where the stop kept it from being written.
void NameDcx(LineRecord& line) {
    if (line.fileRecord.fileType == FileType::Dcx) return;
    line.fileRecord = {.fileType = FileType::Dcx};
    line.fileRecord.path = line.driver.queue.Path(line.receiveSlot, kFaxExtension);
}

// The call's end was stopped within the .LOG, after its header: that header is the call's, and both files are
// written from it as the end of the call would have written them.
bool CompleteFromCutShortLog(LineRecord& line, const ControlHeader& end) {
    line.header = end;
    if (line.header.transferType == TransferType::BinaryFile) return WriteFileEvent(line);
    NameDcx(line);
    line.fileRecord.pageCount = static_cast<uint16_t>(end.totalPages);
    line.fileRecord.pagesSent = static_cast<uint16_t>(end.pagesSent);
    return WriteFaxEvent(line) == PageFault::None;
}

// As when a call brings nothing more. False when the event is gone or is to be tried at the next installation.
bool CompleteAsFailed(LineRecord& line, LogEntry log) {
    Driver& driver = line.driver;
    const bool fax = line.header.transferType != TransferType::BinaryFile;
    const std::string dcxPath = driver.queue.Path(line.receiveSlot, kFaxExtension);
    if (fax) {
        NameDcx(line);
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
    // Beside another event's .LOG, only the .RCV is written: that .LOG is left to its event.
    if (log == LogEntry::Another) return WriteReceiveEntry(line);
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

// The file that was being received when the call broke off has no record: the sender sends it again.
void DiscardUnfinishedFile(Driver& driver, const ControlHeader& event, uint16_t slot) {
    const std::string path = driver.queue.ReceivedFilePath(slot, event.fileCount);
    FileTransferRecord record;
    dos::File file = dos::File::Open(driver.dos.files, driver.queue.ControlPath(QueueType::Receive, slot),
                                     dos::OpenMode::ReadDenyNone);
    // A stop between a file's record and the header that counts it leaves the record, which names the file.
    if (file && file.ReadAt(event.RecordOffset(event.fileCount), record) && record.path.view() == path) return;
    driver.dos.files.Delete(path);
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
    ControlHeader end;
    const LogEntry log = LogEntryOf(driver, line.header, slot, end);
    if (log == LogEntry::Unknown) return;
    const bool polled = line.header.eventType == EventType::PolledReceive;
    // Whatever else stands in the slot, what the reception holds is kept: a file that could not be deleted may have
    // been left there by an event before it, and its sender may have been told that its pages arrived.
    const Presence task = polled ? Presence::Absent : TaskOf(driver, slot);
    if (task == Presence::Unknown) return;
    // A task file that describes no task is a leftover that `TaskCheck` would drop, and it goes before the rebuild
    // could take the slot from the reception for it.
    if (task == Presence::Absent && !polled) driver.dos.files.Delete(driver.queue.ControlPath(QueueType::Task, slot));
    if (line.header.transferType == TransferType::BinaryFile) DiscardUnfinishedFile(driver, line.header, slot);

    bool completed = false;
    switch (log) {
        case LogEntry::Whole: completed = CompleteFromLog(line); break;
        case LogEntry::CutShort: completed = CompleteFromCutShortLog(line, end); break;
        default: completed = CompleteAsFailed(line, log); break;
    }
    if (!completed) return;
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
