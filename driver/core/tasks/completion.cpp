#include "driver/core/tasks/completion.h"

#include <algorithm>
#include <tuple>

#include "driver/core/driver.h"
#include "driver/core/queue/end_mark.h"
#include "driver/core/tasks/states.h"

namespace driver {
namespace {

void Reschedule(LineRecord& line) {
    Driver& driver = line.driver;
    ControlHeader& header = line.header;
    const DateTime due = DateTime::FromSeconds(driver.clock.ReadClock().ToSeconds() + driver.config.retryDelay);
    header.date = due.fatDate();
    header.time = due.fatTime();
    header.connectTime = {};

    // The last page that was counted may not have arrived.
    const auto pagesSent = static_cast<uint16_t>(header.pagesSent);
    header.earlierPages = static_cast<uint16_t>(std::max(header.earlierPages + pagesSent - 1, 0));
    header.pagesSent += -pagesSent;
    header.previousStatus = header.status;
    header.status = Status::Pending;

    std::ignore = line.controlHandle.WriteAt(0, header);
    line.controlHandle.Close();
    driver.queue.UpdateIndexRecord(&header, line.taskSlot, {.clear = kInProgress});
}

// A control file that ends early has given all that it holds; any other failure may pass.
bool ReadToTheEnd(const dos::Dos& dos) { return dos.files.extendedError == dos::Error::EndOfFile; }

/// How a task's log entry is written.
struct Ending {
    bool succeeded;  ///< With the header's delete-files byte, it says whether the data files go.
    bool again;      ///< An earlier try has deleted the files whose records say so.
};

bool CopyCoverText(LineRecord& line, dos::File& from, dos::File& to, const ControlHeader& header) {
    if (!from.Seek(kControlHeaderSize)) return false;
    for (size_t at = kControlHeaderSize; at < header.firstRecordOffset; at += kBlockSize) {
        const ByteSpan block = ByteSpan(line.dataBuffer).first(std::min(kBlockSize, header.firstRecordOffset - at));
        if (!from.ReadAll(block)) return ReadToTheEnd(line.driver.dos);
        if (!to.WriteAll(block)) return false;
    }
    return true;
}

bool CopyRecords(LineRecord& line, dos::File& from, dos::File& to, const ControlHeader& header, Ending ending) {
    Driver& driver = line.driver;
    const bool deleteFiles = header.deleteFiles == DeleteFiles::AfterAnyEnd ||
                             (header.deleteFiles == DeleteFiles::AfterSuccess && ending.succeeded);
    FileTransferRecord record;
    for (uint16_t i = 0; i < header.fileCount; ++i) {
        if (!from.ReadAt(header.RecordOffset(i), record)) return ReadToTheEnd(driver.dos);
        if (deleteFiles && !(ending.again && record.fileStatus == FileStatus::Deleted)) {
            driver.log.Line(line, "TaskDone deleting ", record.path.view());
            if (driver.dos.files.Delete(record.path.view())) {
                record.fileStatus = FileStatus::Deleted;
                // Should this log entry not be written whole, the next try must know that the file went.
                std::ignore = from.WriteAt(header.RecordOffset(i), record);
            }
        }
        if (!to.Write(record)) return false;
    }
    return true;
}

// True when the entry is written whole. A part of one is deleted: the task's control file still says it all.
bool WriteLogEntry(LineRecord& line, uint16_t slot, dos::File& controlFile, const ControlHeader& header,
                   Ending ending) {
    Driver& driver = line.driver;
    Queue& queue = driver.queue;
    const std::string path = queue.ControlPath(QueueType::Log, slot);
    dos::File log = dos::File::Create(driver.dos.files, path);
    ControlHeader entry = header;
    ClearEndMark(entry);
    if (log && log.Write(entry) && CopyCoverText(line, controlFile, log, header) &&
        CopyRecords(line, controlFile, log, header, ending)) {
        log.Close();
        queue.Counters(QueueType::Log).Added();
        queue.UpdateIndexRecord(&header, slot, {.add = kInLogQueue});
        return true;
    }
    driver.log.LogDosError(line, "Cannot write log file", path);
    if (log) {
        log.Close();
        driver.dos.files.Delete(path);
    }
    return false;
}

// True when the task has left the task queue: with its log entry, or without a control file to make one of.
bool EndTask(LineRecord& line, uint16_t slot, dos::File& controlFile, const ControlHeader& header, Ending ending) {
    Driver& driver = line.driver;
    if (controlFile) {
        const bool logged = WriteLogEntry(line, slot, controlFile, header, ending);
        controlFile.Close();
        if (!logged) {
            // With its final status it is sent no more; TaskCheck writes its log entry once the disk allows.
            driver.queue.UpdateIndexRecord(&header, slot, {.clear = kInProgress});
            return false;
        }
    }
    DeleteTaskFile(driver, slot);
    driver.queue.UpdateIndexRecord(nullptr, slot, {.clear = kInTaskQueue | kInProgress});
    return true;
}

enum class Verdict { Complete, TryAgain, ReceiveAndTryAgain };

// Also gives the header the status that a completed task ends with.
Verdict Judge(LineRecord& line) {
    ControlHeader& header = line.header;
    if (line.abortRequested) {
        header.status = Status::Aborted;
    } else if (!line.errorFlag) {
        header.status = line.logoFailed ? Status::LogoUnusable : Status::Ok;
    } else if (header.status == CasErrorCode::RemoteWillSend) {
        return Verdict::ReceiveAndTryAgain;
    } else if (++header.retryCount < line.driver.config.retry) {
        return Verdict::TryAgain;
    }
    return Verdict::Complete;
}

}  // namespace

void TaskDone(LineRecord& line) {
    Driver& driver = line.driver;
    line.header.callResult = line.callResult;
    driver.log.Line(line, "TaskDone ", CallOutcomeText(line), " ", line.header.phoneNumber.view(), " ",
                    line.header.remoteStationId.view());
    driver.clock.UpdateConnectTime(line);
    line.dataHandle.Close();
    line.workHandle.Close();

    // Before the back end tidies up: its trouble with that must not undo a fax that has been sent.
    const Verdict verdict = Judge(line);
    const std::tuple outcome(line.header.status, line.errorFlag);
    driver.hardware.DeleteWorkFile(line);
    std::tie(line.header.status, line.errorFlag) = outcome;

    if (verdict == Verdict::Complete) {
        CompleteTask(line, line.taskSlot, std::move(line.controlHandle), line.header);
    } else {
        Reschedule(line);
    }
    line.ClearEvent();
    line.taskSlot = 0;
    line.state = TaskWake;
    if (verdict == Verdict::ReceiveAndTryAgain) driver.hardware.ReceiveAfterSend(line);
}

void CompleteTask(LineRecord& line, uint16_t slot, dos::File controlFile, ControlHeader& header) {
    header.completingLine = line.lineNumber;
    line.driver.clock.Stamp(header);
    // On disk with the end itself: a stop right after it must not leave a task to be sent again.
    MarkEnded(header, slot);
    if (controlFile) std::ignore = controlFile.WriteAt(0, header);
    EndTask(line, slot, controlFile, header, {.succeeded = !line.errorFlag && !line.abortRequested, .again = false});
}

bool FinishTask(LineRecord& line, uint16_t slot, Status status) {
    Driver& driver = line.driver;
    ControlHeader header;
    dos::File file = driver.queue.OpenControlFile(QueueType::Task, slot, header, dos::OpenMode::ReadWriteDenyWrite);
    if (!file) {
        if (!IsGone(driver.dos)) {
            driver.log.LogDosError(line, "Cannot read task file", driver.queue.ControlPath(QueueType::Task, slot));
            return false;
        }
        driver.log.Line(line, "TaskCheck deleting task ", slot);
    }
    // The index has the status of a header that may not have reached the file. The file gets it now, so that a
    // restart does not send the task again while its log entry waits.
    if (!WasEndedHere(header, slot)) {
        if (!HasEnded(header.status)) header.status = status;
        MarkEnded(header, slot);
        if (file) std::ignore = file.WriteAt(0, header);
    }
    const bool succeeded = header.status == Status::Ok || header.status == Status::LogoUnusable;
    return EndTask(line, slot, file, header, {.succeeded = succeeded, .again = true});
}

bool IsGone(const dos::Dos& dos) {
    return dos.files.extendedError == dos::Error::FileNotFound || dos.files.extendedError == dos::Error::EndOfFile;
}

void DeleteTaskFile(Driver& driver, uint16_t slot) {
    driver.dos.files.Delete(driver.queue.ControlPath(QueueType::Task, slot));
    driver.queue.Counters(QueueType::Task).Removed();
}

std::string CallOutcomeText(const LineRecord& line) {
    return HexWord(StatusWord(line.header.status)) + (line.errorFlag ? " 1" : " 0") +
           (line.abortRequested ? " 1 " : " 0 ") + HexWord(line.callResult);
}

}  // namespace driver
