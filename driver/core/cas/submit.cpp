/*
 * Turns a request to send or receive into an entry of the task queue. A control file is copied
 * into a new slot while its pages are counted and its files examined; a single-file request has
 * its control file built from the registers' buffer. Both ways pass through Admit, which checks
 * and resets the header, and through Enqueue, which creates the file, enters it in the index and
 * wakes the lines. The header object is shared with the code that fills the file, so its values
 * are final only once that code has run.
 */
#include "driver/core/cas/functions.h"
#include "driver/core/cas/page_count.h"
#include "driver/core/queue/end_mark.h"
#include "driver/core/tasks/states.h"

namespace driver::cas {
namespace {

// Content means at least one file or a cover. Both kinds of sending need it, and a polled receive
// must have none, since it only fetches.
bool IsEventAllowed(const HardwareProfile& profile, const ControlHeader& header) {
    const bool hasContent = header.fileCount != 0 || header.coverFlag != CoverFlag::None;
    switch (header.eventType) {
        case EventType::Send: return hasContent;
        case EventType::PolledSend: return profile.polling && hasContent;
        case EventType::PolledReceive: return profile.polling && !hasContent;
        default: return false;
    }
}

bool IsTransferAllowed(const HardwareProfile& profile, TransferType type) {
    return type < TransferType::BinaryFile || (type == TransferType::BinaryFile && profile.binaryFileTransfer);
}

// Checks the header, and makes it that of a task which has not been tried yet.
Status Admit(Driver& driver, ControlHeader& header) {
    if (!IsEventAllowed(driver.profile, header) || !IsTransferAllowed(driver.profile, header.transferType)) {
        return CasErrorCode::BadRequest;
    }
    const std::string_view phoneNumber = header.phoneNumber.view();
    // One digit anywhere is enough. An empty number has none and is refused as well.
    if (std::none_of(phoneNumber.begin(), phoneNumber.end(), IsDigit)) return CasErrorCode::BadPhoneNumber;
    // The records follow the header and the cover text, so an offset inside the header cannot be
    // right. Equal to the header size, it means that there is no cover text.
    if (header.firstRecordOffset < kControlHeaderSize) return CasErrorCode::BadRequest;

    header.status = Status::Pending;
    header.connectTime = {};
    header.totalPages = 0;
    header.pagesSent = 0;
    header.fileIndex = 0;
    header.retryCount = 0;
    // Whatever the caller left in the reserved fields stays, but for the driver's own mark.
    ClearEndMark(header);
    // A zero date asks for the task to be dated now. Any other date and its time stay as the
    // caller set them.
    if (header.date == FatDate{}) driver.clock.Stamp(header);
    return Status::Ok;
}

// Both files must stand just behind their headers, and they end at the first record, where
// CopyRecords goes on. The line count starts from what CountCoverHead left in coverLines and is
// carried from block to block, so a page may end in a later block than it began.
Status CopyCoverText(Driver& driver, dos::File& source, dos::File& task, ControlHeader& header) {
    uint16_t lines = header.coverLines;
    Block buffer;
    // A text of kBlockSize + 10 bytes takes two turns, the second with a block of 10 bytes.
    for (size_t at = kControlHeaderSize; at < header.firstRecordOffset; at += kBlockSize) {
        const ByteSpan block = ByteSpan(buffer).first(std::min(kBlockSize, header.firstRecordOffset - at));
        if (!source.ReadAll(block) || !task.WriteAll(block)) return DosErrorCode(driver.dos);
        CountCoverText(driver, block, lines, header);
    }
    return Status::Ok;
}

// The records are read and written in sequence, without seeking. One file that fails its
// examination fails the whole task.
Status CopyRecords(Driver& driver, dos::File& source, dos::File& task, ControlHeader& header) {
    for (uint16_t i = 0; i < header.fileCount; ++i) {
        FileTransferRecord record;
        if (!source.Read(record)) return DosErrorCode(driver.dos);
        uint32_t pages = 0;
        if (const Status status = ExamineFile(driver, record, header.transferType, pages); IsError(status))
            return status;
        // The total takes the uncut count. For a file of 65537 pages the record's 16-bit field
        // holds 1, but the total grows by 65537.
        header.totalPages += pages;
        if (!task.Write(record)) return DosErrorCode(driver.dos);
    }
    return Status::Ok;
}

// The order matters: Admit clears the page total before anything is counted, and CountCoverHead
// sets the lines that CopyCoverText starts from. The first write of the header only moves the file
// position past it, as the totals are not known yet; the last one puts the finished header over
// it.
Status CopyTask(Driver& driver, dos::File& source, dos::File& task, ControlHeader& header) {
    if (!source.Read(header)) return DosErrorCode(driver.dos);
    Status status = Admit(driver, header);
    if (!IsError(status)) status = DosResult(driver.dos, task.Write(header));
    if (!IsError(status)) status = CountCoverHead(driver, header);
    if (!IsError(status)) status = CopyCoverText(driver, source, task, header);
    if (!IsError(status)) status = CopyRecords(driver, source, task, header);
    return IsError(status) ? status : DosResult(driver.dos, task.WriteAt(0, header));
}

void WakeSendingLines(Driver& driver) {
    for (const auto& line : driver.lines) {
        if (!line->active || line->transmitEnabled == 0) continue;
        // The state is tested and changed with interrupts off, so that no interrupt handler can
        // move the line on between the two. The guard lasts for one line at a time.
        const pc::InterruptsDisabled noHooks(driver.cpu);
        // A line in another state is busy and is left alone.
        if (line->state != TaskIdle && line->state != TaskCheck) continue;
        line->state = TaskCheck;
        line->timer = 0;
        driver.scheduler.Wake(*line);
    }
}

// Creates the slot's .TSK, has `fill` write it and settle `header`, and enters the task.
Status Enqueue(Driver& driver, uint16_t slot, const ControlHeader& header, const auto& fill) {
    const std::string path = driver.queue.ControlPath(QueueType::Task, slot);
    dos::File task = dos::File::Create(driver.dos.files, path);
    if (!task) return DosErrorCode(driver.dos);
    Status status = fill(task);
    task.Close();
    if (!IsError(status)) {
        // The header is passed on only now because `fill` has just completed it. The file is
        // closed by then, which also lets it be deleted if this step fails.
        status = DosResult(driver.dos, driver.queue.UpdateIndexRecord(&header, slot, {.add = kInTaskQueue}));
    }
    if (IsError(status)) {
        // The next installation would take it for a task.
        driver.dos.files.Delete(path);
        return status;
    }
    WakeSendingLines(driver);
    driver.queue.Counters(QueueType::Task).Added();
    return Status::Ok;
}

// What becomes of the submitted control file once its task is in the queue.
enum class Source { Keep, Delete };

// On success the result is the slot number. The source is closed and deleted only after the task
// has been entered, so a failed submission leaves the caller's file in place.
Result SubmitControlFile(Driver& driver, std::string_view path, Source afterwards) {
    dos::File source = dos::File::Open(driver.dos.files, path);
    if (!source) return DosErrorCode(driver.dos);
    const std::optional<uint16_t> slot = driver.queue.AllocateSlot();
    if (!slot) return CasErrorCode::NotFound;

    ControlHeader header;
    const Status status =
        Enqueue(driver, *slot, header, [&](dos::File& task) { return CopyTask(driver, source, task, header); });
    if (IsError(status)) return status;
    source.Close();
    if (afterwards == Source::Delete) driver.dos.files.Delete(path);
    return *slot;
}

}  // namespace

Result SubmitTask(Driver& driver, Registers& registers) {
    return SubmitControlFile(driver, TextUpToNul(registers.buffer), Source::Delete);
}

// The log entry stays, and its copy becomes a new task with status, retries and page counts reset.
Result ResubmitLog(Driver& driver, Registers& registers) {
    return SubmitControlFile(driver, driver.queue.ControlPath(QueueType::Log, registers.bx), Source::Keep);
}

// The cover text follows the request structure in the buffer and is read only if a cover is
// wanted. No pages are counted on this path, so the total stays at the 0 that Admit sets.
Result SubmitSingleFile(Driver& driver, Registers& registers) {
    const std::optional<uint16_t> slot = driver.queue.AllocateSlot();
    if (!slot) return CasErrorCode::NotFound;

    const auto request = RecordAt<SingleFileRequest>(registers.buffer);
    const std::string_view coverText =
        request.coverFlag == CoverFlag::None ? "" : TextUpToNul(registers.buffer.subspan(sizeof request));
    // The offset of the record must fit in 16 bits. The longest text let through puts it at 65535;
    // one byte more would wrap it to 0.
    if (coverText.size() > UINT16_MAX - kControlHeaderSize) return CasErrorCode::BadRequest;
    ControlHeader header{.transferType = request.transferType,
                         .time = request.time,
                         .date = request.date,
                         .fileCount = 1,
                         .firstRecordOffset = static_cast<uint16_t>(kControlHeaderSize + coverText.size()),
                         .phoneNumber = request.phoneNumber,
                         .tag = request.tag,
                         .coverFlag = request.coverFlag,
                         .toName = request.toName};

    dos::File file = dos::File::Open(driver.dos.files, request.path.view());
    // Seeking to the end gives the size and proves that the file opens. An empty file has size 0,
    // which is still a value and passes.
    const std::optional<uint32_t> size = file ? file.SeekToEnd() : std::nullopt;
    if (!size) return DosErrorCode(driver.dos);
    file.Close();
    const FileTransferRecord record{.textSize = request.textSize, .fileSize = *size, .path = request.path};

    // With one file the header always has content, so a polled receive is refused here.
    if (const Status status = Admit(driver, header); IsError(status)) return status;
    const Status status = Enqueue(driver, *slot, header, [&](dos::File& task) {
        return DosResult(driver.dos, task.Write(header) && task.WriteAll(TextBytes(coverText)) && task.Write(record));
    });
    return IsError(status) ? Result(status) : *slot;
}

}  // namespace driver::cas
