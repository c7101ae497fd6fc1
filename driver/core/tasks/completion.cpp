#include "driver/core/tasks/completion.h"

#include <algorithm>
#include <tuple>

#include "driver/core/driver.h"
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

bool CopyCoverText(LineRecord& line, dos::File& from, dos::File& to, const ControlHeader& header) {
    if (!from.Seek(kControlHeaderSize)) return false;
    for (size_t at = kControlHeaderSize; at < header.firstRecordOffset; at += kBlockSize) {
        const ByteSpan block = ByteSpan(line.dataBuffer).first(std::min(kBlockSize, header.firstRecordOffset - at));
        if (!from.ReadAll(block) || !to.WriteAll(block)) return false;
    }
    return true;
}

void CopyRecords(LineRecord& line, dos::File& from, dos::File& to, const ControlHeader& header) {
    Driver& driver = line.driver;
    const bool succeeded = !line.errorFlag && !line.abortRequested;
    const bool deleteFiles = header.deleteFiles == DeleteFiles::AfterAnyEnd ||
                             (header.deleteFiles == DeleteFiles::AfterSuccess && succeeded);
    FileTransferRecord record;
    for (uint16_t i = 0; i < header.fileCount && from.Read(record); ++i) {
        if (deleteFiles) {
            driver.log.Line(line, "TaskDone deleting ", record.path.view());
            if (driver.dos.files.Delete(record.path.view())) record.fileStatus = FileStatus::Deleted;
        }
        std::ignore = to.Write(record);
    }
}

void WriteLogEntry(LineRecord& line, uint16_t slot, dos::File& controlFile, const ControlHeader& header) {
    Queue& queue = line.driver.queue;
    const std::string path = queue.ControlPath(QueueType::Log, slot);
    dos::File log = dos::File::Create(line.driver.dos.files, path);
    if (!log) return;
    // Without its header the entry could not be read at the next installation, and its slot would be given away.
    if (!log.Write(header)) {
        log.Close();
        line.driver.dos.files.Delete(path);
        return;
    }
    if (CopyCoverText(line, controlFile, log, header)) CopyRecords(line, controlFile, log, header);
    log.Close();
    queue.Counters(QueueType::Log).Added();
    queue.UpdateIndexRecord(&header, slot, {.add = kInLogQueue});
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
    Driver& driver = line.driver;
    header.completingLine = line.lineNumber;
    driver.clock.Stamp(header);
    if (controlFile) {
        std::ignore = controlFile.WriteAt(0, header);
        WriteLogEntry(line, slot, controlFile, header);
        controlFile.Close();
    }
    DeleteTaskFile(driver, slot);
    driver.queue.UpdateIndexRecord(nullptr, slot, {.clear = kInTaskQueue | kInProgress});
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
