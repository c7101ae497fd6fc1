/*
 * Holds the start, the waiting and the end that fax and file reception share. `BeginReception`
 * provides a slot, `PrepareReceiveHeader` fills the header, and at the end either
 * `SealReceiveHeader` and `EnterReceivedEvent` complete the event, or its slot is released.
 * `EndReception` comes last. A call that a polling task made uses that task's slot throughout, and
 * so is cleaned up differently from an incoming one.
 */
#include "driver/core/tasks/reception.h"

#include "driver/core/driver.h"
#include "driver/core/tasks/completion.h"
#include "driver/core/tasks/states.h"

namespace driver {
namespace {

// Limits two separate sums of poll intervals: `timeoutSum` for silence, and `endRetrySum` for
// attempts to write the end.
constexpr uint16_t kSilenceLimit = 1092;

bool IsPolled(const LineRecord& line) { return line.header.eventType == EventType::PolledReceive; }

void DiscardBrokenEvent(LineRecord& line, const std::vector<std::string>& dataFiles) {
    Driver& driver = line.driver;
    line.dataHandle.Close();
    // Without a slot there is no event whose paths could be built.
    if (line.receiveSlot == 0) return;
    // A file that was not there counts as deleted, such as the .LOG of an event that broke off
    // before its end.
    const auto gone = [&](const std::string& path) {
        return driver.dos.files.Delete(path) || driver.dos.files.extendedError == dos::Error::FileNotFound;
    };
    // Control files first: what one of them names must stay for as long as it is there.
    // A polling task's own entry is written when its slot is released.
    if (!IsPolled(line) && !gone(driver.queue.ControlPath(QueueType::Log, line.receiveSlot))) return;
    if (!gone(driver.queue.ControlPath(QueueType::Receive, line.receiveSlot))) return;
    for (const std::string& path : dataFiles) driver.dos.files.Delete(path);
}

}  // namespace

bool BeginReception(LineRecord& line) {
    Queue& queue = line.driver.queue;
    line.driver.clock.StartConnectTime(line);
    line.callResult = 0;
    line.timeoutSum = 0;
    line.endRetrySum = 0;
    line.startPending = true;
    // The call ends in a restart, which brings the board any settings that came while it was being answered.
    line.restartDue = false;
    // A slot that is already set can come from a polling task, since `EndReception` sets it to 0
    // after each reception. `IsPolled` depends on this line.
    line.header.eventType = line.receiveSlot != 0 ? EventType::PolledReceive : EventType::Received;
    if (IsPolled(line)) return true;

    const std::optional<uint16_t> slot = queue.AllocateSlot();
    // `receiveSlot` is set after the index has taken the mark. If that fails it stays 0, and the
    // cleanup leaves the files of that slot alone.
    if (!slot || !queue.UpdateIndexRecord(nullptr, *slot, {.add = kInProgress})) return false;
    line.receiveSlot = *slot;
    return true;
}

void PrepareReceiveHeader(LineRecord& line, TransferType transferType) {
    line.header.transferType = transferType;
    line.header.status = Status::Receiving;
    line.header.fileCount = 0;
    line.header.firstRecordOffset = kControlHeaderSize;
    line.driver.clock.Stamp(line.header);
}

bool CreateReceivedFile(LineRecord& line, const std::string& path) {
    dos::FileSystem& files = line.driver.dos.files;
    if (path.size() > PathText::kMaxLength) {
        // Nobody could get at a file that its record cannot name.
        files.extendedError = dos::Error::PathNotFound;
        return false;
    }
    line.fileRecord.path = path;
    line.dataHandle = dos::File::Create(files, path);
    return static_cast<bool>(line.dataHandle);
}

// The callers set `timeoutSum` back to 0 whenever something arrives. With an interval of 91, the
// 12th empty poll in a row brings it to 1092 and fails the call.
void AwaitMoreData(LineRecord& line, StateHandler state) {
    line.timer = line.driver.profile.receivePollInterval;
    line.timeoutSum += line.timer;
    if (line.timeoutSum < kSilenceLimit) return;
    line.Fail(CasErrorCode::TimeOut);
    line.driver.hardware.RestartLine(line, state, state);
}

bool WriteEndAgainLater(LineRecord& line) {
    // Makes the next run of the state go to the call's end without asking for more data.
    line.endOfJob = true;
    line.timer = line.driver.profile.receivePollInterval;
    line.endRetrySum += line.timer;
    return line.endRetrySum < kSilenceLimit;
}

void SealReceiveHeader(LineRecord& line) {
    // An error from the call stays in the header, so an event with whole pages or files can be
    // entered with an error status.
    if (!IsError(line.header.status)) line.header.status = Status::Ok;
    line.header.callResult = line.callResult;
    line.driver.clock.Stamp(line.header);
    line.driver.clock.UpdateConnectTime(line);
}

void EnterReceivedEvent(LineRecord& line) {
    Queue& queue = line.driver.queue;
    queue.Counters(QueueType::Receive).Added();
    queue.Counters(QueueType::Log).Added();
    if (IsPolled(line)) DeleteTaskFile(line.driver, line.receiveSlot);
    queue.UpdateIndexRecord(&line.header, line.receiveSlot,
                            {.clear = kInTaskQueue | kInProgress, .add = kInReceiveQueue | kInLogQueue});
}

void ReleaseReceiveSlot(LineRecord& line, CasErrorCode reason) {
    Queue& queue = line.driver.queue;
    line.dataHandle.Close();
    if (line.receiveSlot == 0) return;
    if (!IsPolled(line)) {
        queue.UpdateIndexRecord(&line.header, line.receiveSlot, {.clear = kInTaskQueue | kInProgress});
        return;
    }
    // The task is read from its own file because the line's header has since been made that of a
    // received event. If the file is gone, the task is completed with a fresh header and no file.
    ControlHeader task;
    dos::File file = queue.OpenControlFile(QueueType::Task, line.receiveSlot, task, dos::OpenMode::ReadWriteDenyWrite);
    if (!file && !IsGone(line.driver.dos)) {
        // Its end could not be written into it: the task is polled again once it can be read.
        queue.UpdateIndexRecord(nullptr, line.receiveSlot, {.clear = kInProgress});
        return;
    }
    task.status = reason;
    task.connectTime = line.header.connectTime;
    task.remoteStationId = line.header.remoteStationId;
    CompleteTask(line, line.receiveSlot, std::move(file), task);
}

CasErrorCode AbandonEvent(LineRecord& line, const std::vector<std::string>& dataFiles) {
    // Read before the deletions can change it.
    const CasErrorCode code = DosErrorCode(line.driver.dos);
    // Must come before the slot is released, while the control files still belong to this event.
    DiscardBrokenEvent(line, dataFiles);
    ReleaseReceiveSlot(line, code);
    return code;
}

void EndReception(LineRecord& line) {
    line.receiveSlot = 0;
    line.driver.hardware.RestartLine(line, TaskCheck, TaskCheck);
}

}  // namespace driver
