/*
 * Converts the files of a task into the work file, or sends them as they are, and then watches the
 * call to its end. `TaskNextFile` opens the file at `header.fileIndex`, and `TaskPumpData` moves
 * it on block by block. `line.continuation` says where to go when the data ends: to the next page
 * of a DCX or TIFF file, to the next file, or to the cover text. When no file is left,
 * `TaskNextFile` starts the sending and `TaskAwaitEnd` takes over.
 */
#include <algorithm>
#include <tuple>

#include "driver/core/driver.h"
#include "driver/core/page/data_files.h"
#include "driver/core/tasks/data_start.h"
#include "driver/core/tasks/states.h"

namespace driver {
namespace {

constexpr uint32_t kRecentFindSeconds = 5;
constexpr int16_t kFindPacingTicks = 91;
constexpr int16_t kEndWatchInterval = 2;
// In the units of the interval: from a sum of 0, it takes 1638 runs of 2 to reach it.
constexpr uint16_t kEndWatchLimit = 3276;

// Moves on to the next file as well, so it must run once per file, after the last use of
// `fileIndex` for this one.
void CloseDataFile(LineRecord& line) {
    line.dataHandle.Close();
    ++line.header.fileIndex;
}

// After a failure `TaskNextFile` goes on to `TaskDone`, without a call.
void EndFile(LineRecord& line, Status status) {
    if (IsError(status)) line.Fail(status);
    CloseDataFile(line);
    line.state = TaskNextFile;
}

Status StartPages(LineRecord& line, ByteView firstBlock) {
    switch (line.fileRecord.fileType) {
        case FileType::Text: {
            const bool wide = line.fileRecord.textSize == TextSize::Columns132;
            PumpWholeFile(line, TaskNextFile, wide ? DataFormat::Text132Normal : DataFormat::Text80Normal);
            break;
        }
        case FileType::Pcx: PumpWholeFile(line, TaskNextFile, DataFormat::PcxNormal); break;
        case FileType::Dcx:
            line.dcxPageIndex = 1;
            line.continuation = TaskDcxPage;
            StartData(line, TaskDcxPage, DataFormat::PcxNormal);
            break;
        case FileType::Tiff:
            if (!line.driver.profile.tiff) return CasErrorCode::BadRequest;
            line.pageOffset = FirstTiffDirectory(firstBlock);
            if (line.pageOffset == 0) return CasErrorCode::BadDataFile;
            // The list belongs to one file's chain of directories, and must not carry over from
            // the file before.
            line.tiffDirectoriesSeen.clear();
            line.continuation = TaskTiffPage;
            StartData(line, TaskTiffPage, DataFormat::RawT4Normal);
            break;
    }
    return Status::Ok;
}

Status StartFile(LineRecord& line) {
    Driver& driver = line.driver;
    FileTransferRecord& record = line.fileRecord;
    if (!line.controlHandle.ReadAt(line.header.RecordOffset(line.header.fileIndex), record)) {
        return DosErrorCode(driver.dos);
    }
    line.dataHandle = dos::File::Open(driver.dos.files, record.path.view());
    if (!line.dataHandle) return driver.log.LogDosError(line, "Cannot open data file", record.path.view());

    if (line.header.transferType == TransferType::BinaryFile) {
        line.continuation = TaskNextFile;
        // 0 means no limit: the file is sent to its end.
        line.byteLimit = 0;
        driver.hardware.SendBinaryFile(line, TaskPumpData, TaskDone);
        return Status::Ok;
    }

    // Cleared so that a file shorter than the buffer is not judged by what the last one left
    // behind it. The read moves the position, hence the seek back to 0.
    line.dataBuffer = {};
    if (!line.dataHandle.ReadSome(line.dataBuffer) || !line.dataHandle.Seek(0)) {
        return driver.log.LogDosError(line, "Cannot read data file", record.path.view());
    }
    const Status detected = DetectFileType(line.dataBuffer, record.fileType);
    return IsError(detected) ? detected : StartPages(line, line.dataBuffer);
}

// `block` comes back empty at the end of the data.
Status ReadBlock(LineRecord& line, ByteView& block) {
    // `byteLimit` is a position in the file, not a length: with a limit of 1000 and the position
    // at 900, at most 100 bytes are read.
    size_t wanted = kBlockSize;
    if (line.byteLimit != 0) {
        const std::optional<uint32_t> position = line.dataHandle.Position();
        if (!position) return DosErrorCode(line.driver.dos);
        if (*position >= line.byteLimit) return Status::Ok;
        wanted = std::min<size_t>(wanted, line.byteLimit - *position);
    }
    const std::optional<ByteSpan> read = line.dataHandle.ReadSome(ByteSpan(line.dataBuffer).first(wanted));
    if (!read) return DosErrorCode(line.driver.dos);
    block = *read;
    // With a limit, an empty read means that the file stops before the page does, which is an
    // error. Without one it is the normal end.
    return block.empty() && line.byteLimit != 0 ? CasErrorCode::BadDataFile : Status::Ok;
}

void EndData(LineRecord& line) {
    if (line.continuation == TaskCoverText) {
        // That was the logo, and the cover text follows on the same page.
        line.state = TaskCoverText;
        // Closed directly, because `CloseDataFile` would count the logo as one of the task's
        // files.
        line.dataHandle.Close();
        return;
    }
    line.driver.hardware.EndWorkPage(line, line.continuation, TaskDone);
    // This is how the back end's page counts reach the control file.
    std::ignore = line.controlHandle.WriteAt(0, line.header);
    std::ignore = line.controlHandle.WriteAt(line.header.RecordOffset(line.header.fileIndex), line.fileRecord);
    // After the record is written, whose offset depends on `fileIndex`. A DCX or TIFF file stays
    // open here for its next page, and is closed by `EndFile`.
    if (line.continuation == TaskNextFile) CloseDataFile(line);
}

// An application that is listing the queue gets the disk first.
bool WasQueueSearchedLately(Driver& driver) {
    return driver.lastFindSeconds && driver.clock.TickSecondsSince(*driver.lastFindSeconds) <= kRecentFindSeconds;
}

// A page ends where the nearest one behind it begins, whatever the order of the table.
Status SeekDcxPage(LineRecord& line, uint32_t offset, const std::vector<uint32_t>& table) {
    if (!line.dataHandle.ReadAt(offset, line.pageHeader)) return DataFileErrorCode(line.driver.dos);
    line.byteLimit = 0;
    // With a table of 1000, 5000 and 3000, the page at 1000 ends at 3000, and the one at 5000 has
    // no limit and runs to the end of the file.
    for (const uint32_t other : table) {
        if (other > offset && (line.byteLimit == 0 || other < line.byteLimit)) line.byteLimit = other;
    }
    const bool holdsHeader = line.byteLimit == 0 || line.byteLimit - offset >= sizeof(PcxHeader);
    if (!line.pageHeader.HasSignature() || !holdsHeader) return CasErrorCode::BadDataFile;
    // Back to the page's start, since the header that was read for the check is sent along with
    // the data.
    return DosResult(line.driver.dos, line.dataHandle.Seek(offset));
}

Status SeekTiffPage(LineRecord& line) {
    dos::Dos& dos = line.driver.dos;
    TiffDirectory page;
    const Status status = ReadTiffDirectory(dos, line.dataHandle, line.pageOffset, line.tiffDirectoriesSeen, page);
    if (IsError(status)) return status;
    // Already points to the page after this one. `TaskTiffPage` ends the file when it finds 0
    // here.
    line.pageOffset = page.next;
    line.byteLimit = page.stripOffset + page.stripLength;
    // The comparison catches a strip of length 0 as well as a sum that wrapped round.
    if (page.stripOffset == 0 || line.byteLimit <= page.stripOffset) return CasErrorCode::BadDataFile;
    return DosResult(dos, line.dataHandle.Seek(page.stripOffset));
}

}  // namespace

void TaskNextFile(LineRecord& line) {
    line.driver.clock.UpdateConnectTime(line);
    if (line.endOfJob) {
        line.state = TaskDone;
        return;
    }
    if (!line.abortRequested && line.header.fileIndex < line.header.fileCount) {
        const Status status = StartFile(line);
        if (!IsError(status)) return;
        // `fileIndex` stays at the file that could not be started.
        line.dataHandle.Close();
        line.header.status = status;
        line.errorFlag = true;
    }
    // Reached when every file has been converted, when an abort was requested, and when a file
    // could not be started, then with `errorFlag` set.
    line.driver.hardware.StartWorkFileSend(line, TaskAwaitEnd, TaskDone);
}

void TaskPumpData(LineRecord& line) {
    Driver& driver = line.driver;
    driver.clock.UpdateConnectTime(line);
    // Stays empty when an abort is requested, so the data ends there as it would at the end of the
    // file.
    ByteView block;
    if (!line.endOfJob && !line.abortRequested) {
        if (const Status status = ReadBlock(line, block); IsError(status)) line.Fail(status);
    }
    if (line.endOfJob) {
        CloseDataFile(line);
        line.state = TaskDone;
    } else if (block.empty()) {
        EndData(line);
    } else {
        driver.hardware.ConvertSendData(line, TaskPumpData, TaskDone, block);
        // A wait that the timer already holds is left as it is.
        if (driver.profile.findPacing && line.timer == 0 && WasQueueSearchedLately(driver))
            line.timer = kFindPacingTicks;
    }
}

void TaskDcxPage(LineRecord& line) {
    line.driver.clock.UpdateConnectTime(line);
    // The rest of the file would only become empty pages.
    if (line.abortRequested) return EndFile(line, Status::Ok);
    std::vector<uint32_t> table;
    Status status = ReadDcxTable(line.driver.dos, line.dataHandle, table);
    // Past the last page the status is not an error, and `EndFile` then simply moves on to the
    // next file. The table is read again for each page.
    if (IsError(status) || line.dcxPageIndex > table.size()) return EndFile(line, status);

    // Pages count from 1 and the table from 0: an index of 1 takes `table[0]` and becomes 2.
    status = SeekDcxPage(line, table[line.dcxPageIndex++ - 1], table);
    if (IsError(status)) return EndFile(line, status);
    StartData(line, TaskPumpData, DataFormat::PcxNormal);
}

void TaskTiffPage(LineRecord& line) {
    line.driver.clock.UpdateConnectTime(line);
    if (line.pageOffset == 0 || line.abortRequested) return EndFile(line, Status::Ok);
    if (const Status status = SeekTiffPage(line); IsError(status)) return EndFile(line, status);
    StartData(line, TaskPumpData, DataFormat::RawT4Normal);
}

void TaskAwaitEnd(LineRecord& line) {
    line.driver.clock.UpdateConnectTime(line);
    if (line.endOfJob) {
        line.state = TaskDone;
        return;
    }
    // The status is looked at again in each run, and the time spent connected counts toward the
    // limit too.
    if (line.header.status == Status::Connected) line.driver.clock.TrackConnection(line);
    line.timer = kEndWatchInterval;
    line.timeoutSum += kEndWatchInterval;
    if (line.timeoutSum >= kEndWatchLimit) line.Fail(CasErrorCode::TimeOut, TaskDone);
}

}  // namespace driver
