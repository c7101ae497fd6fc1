/*
 * Serves the requests that open, name, move and delete the files of a queue entry. The registers
 * pick the file, and the entry's control file holds the records that give the paths of its data
 * files, so those paths must be read before the control file goes. An entry that a line is still
 * working on is refused or passed over when files are moved or deleted. Deletion runs from the
 * data files to the control file, then to the queue's counter and the index record.
 */
#include <tuple>

#include "driver/core/cas/functions.h"

namespace driver::cas {
namespace {

// DL is the queue, BX the slot, and CX the number of a received file, from 1, or 0 for the control file.
bool NamesReceivedFile(const Registers& registers) {
    // A file number given with another queue is ignored, and the request then means the control
    // file.
    return QueueIn(registers.dl()) == QueueType::Receive && registers.cx != 0;
}

// The control file is opened even where only its own path is wanted, so a slot without one yields
// nothing. File number 1 is record 0.
std::optional<std::string> NamedPath(Driver& driver, const Registers& registers) {
    const QueueType queue = QueueIn(registers.dl());
    ControlHeader header;
    dos::File control = driver.queue.OpenControlFile(queue, registers.bx, header);
    if (!control) return std::nullopt;
    if (!NamesReceivedFile(registers)) return driver.queue.ControlPath(queue, registers.bx);
    FileTransferRecord record;
    if (!control.ReadAt(header.RecordOffset(registers.cx - 1), record)) return std::nullopt;
    return std::string(record.path.view());
}

void DeleteDataFiles(Driver& driver, QueueType queue, dos::File& control, const ControlHeader& header) {
    const auto setting = static_cast<uint8_t>(header.deleteFiles);
    const auto when = static_cast<DeleteFiles>(setting & ~kDeleteLogoToo);
    // Files in the receive queue go whatever the setting says. Elsewhere the setting decides once
    // the logo bit is masked out, and a value above WithEntry keeps the files.
    const bool ownsFiles =
        queue == QueueType::Receive || (when != DeleteFiles::Never && when <= DeleteFiles::WithEntry);
    if (header.fileCount == 0 || !ownsFiles) return;

    if ((setting & kDeleteLogoToo) != 0) driver.dos.files.Delete(header.logoPath.view());
    FileTransferRecord record;
    // A record that cannot be read ends the loop. A file that cannot be deleted, perhaps because
    // it is already gone, does not.
    for (uint16_t i = 0; i < header.fileCount && control.ReadAt(header.RecordOffset(i), record); ++i) {
        driver.dos.files.Delete(record.path.view());
    }
}

// False when the control file does not open.
bool DeleteDataFiles(Driver& driver, QueueType queue, uint16_t slot) {
    ControlHeader header;
    dos::File control = driver.queue.OpenControlFile(queue, slot, header);
    if (control) DeleteDataFiles(driver, queue, control, header);
    return static_cast<bool>(control);
}

// The entry's index record, unless a line is at work on the entry and still writes its files.
Status ReadEntryAtRest(Driver& driver, uint16_t slot, QueueIndexRecord& record) {
    // The slot comes straight from the application's BX, so it is checked before it is used to
    // reach an index record.
    if (slot >= driver.config.queueSize) return DosErrorCode(dos::Error::FileNotFound);
    if (!driver.queue.UpdateIndex().Read(slot, record)) return DosErrorCode(driver.dos);
    return record.Has(kInProgress) ? CasErrorCode::InProgress : Status::Ok;
}

// Entries dated on the limit itself go too. The counter drops only when the control file was
// really deleted, but the entry leaves the queue either way.
Result DeleteEntriesUpTo(Driver& driver, QueueType queue, FatDate limit) {
    OpenIndex index = driver.queue.UpdateIndex();
    index.ForEach([&](uint16_t slot, QueueIndexRecord record) {
        if (!record.Has(MembershipOf(queue)) || record.Has(kInProgress) || record.date > limit) return;
        DeleteDataFiles(driver, queue, slot);
        if (driver.dos.files.Delete(driver.queue.ControlPath(queue, slot))) driver.queue.Counters(queue).Removed();
        record.membership &= ~MembershipOf(queue);
        std::ignore = index.Write(slot, record);
    });
    return Status::Ok;
}

}  // namespace

// Release gives up the handle, so the file stays open on return and the application owns the
// handle it finds in BX.
Result OpenQueueFile(Driver& driver, Registers& registers) {
    const std::optional<std::string> path = NamedPath(driver, registers);
    dos::File file = path ? dos::File::Open(driver.dos.files, *path) : dos::File();
    if (!file) return DosErrorCode(driver.dos);
    registers.bx = file.Release();
    return Status::Ok;
}

Result GetQueueFileName(Driver& driver, Registers& registers) {
    const std::optional<std::string> path = NamedPath(driver, registers);
    return path ? CopyOut(registers, TextBytes(*path + '\0')) : DosErrorCode(driver.dos);
}

Result MoveReceivedFile(Driver& driver, Registers& registers) {
    // CX counts from 1, so 0 becomes -1 and is refused. So is a number above 32768, which the cast
    // makes negative.
    const auto index = static_cast<int16_t>(registers.cx - 1);
    if (index < 0) return CasErrorCode::BadRequest;
    QueueIndexRecord entry;
    if (const Status atRest = ReadEntryAtRest(driver, registers.bx, entry); IsError(atRest)) return atRest;
    ControlHeader header;
    FileTransferRecord record;
    dos::File control =
        driver.queue.OpenControlFile(QueueType::Receive, registers.bx, header, dos::OpenMode::ReadWriteDenyWrite);
    // The steps depend on each other from left to right: the record supplies the old name, and the
    // Moved mark reaches the disk only after the rename has worked.
    const bool moved = control && control.ReadAt(header.RecordOffset(index), record) &&
                       driver.dos.files.Rename(record.path.view(), TextUpToNul(registers.buffer));
    record.fileStatus = FileStatus::Moved;
    return DosResult(driver.dos, moved && control.WriteAt(header.RecordOffset(index), record));
}

Result DeleteFile(Driver& driver, Registers& registers) {
    const QueueType queue = QueueIn(registers.dl());
    const uint16_t slot = registers.bx;
    driver.log.Event("DeleteFile QueueType=", registers.dl(), " ", slot, ".", registers.cx);

    QueueIndexRecord record;
    if (const Status atRest = ReadEntryAtRest(driver, slot, record); IsError(atRest)) return atRest;

    // Deleting a single received file leaves the control file, the counter and the index as they
    // are.
    if (NamesReceivedFile(registers)) {
        const std::optional<std::string> path = NamedPath(driver, registers);
        return DosResult(driver.dos, path && driver.dos.files.Delete(*path));
    }
    if (!DeleteDataFiles(driver, queue, slot) || !driver.dos.files.Delete(driver.queue.ControlPath(queue, slot))) {
        return DosErrorCode(driver.dos);
    }
    // What a broken-off reception left on disk was never counted.
    if (record.Has(MembershipOf(queue))) driver.queue.Counters(queue).Removed();
    driver.queue.UpdateIndexRecord(nullptr, slot, {.clear = MembershipOf(queue)});
    return Status::Ok;
}

Result DeleteAllFiles(Driver& driver, Registers& registers) {
    driver.log.Event("DeleteAllFiles QueueType=", registers.dl());
    // No 16-bit date lies above this limit, so the date spares nothing. Entries in progress still
    // stay.
    return DeleteEntriesUpTo(driver, QueueIn(registers.dl()), FatDate{UINT16_MAX});
}

Result DeleteAllFilesByDate(Driver& driver, Registers& registers) {
    driver.log.Event("DeleteAllFilesByDate QueueType=", registers.bl());
    // The queue comes in BL here, not in DL.
    return DeleteEntriesUpTo(driver, QueueIn(registers.bl()), DateIn(registers));
}

}  // namespace driver::cas
