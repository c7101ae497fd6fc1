#include <algorithm>
#include <tuple>
#include <vector>

#include "driver/core/driver.h"
#include "driver/core/tasks/completion.h"
#include "driver/core/tasks/states.h"

namespace driver {
namespace {

constexpr int16_t kRecheckTicks = 546;

/// A task that has ended, and waits for its log entry.
struct EndedTask {
    uint16_t slot;
    Status status;
};

struct Search {
    bool anyPending = false;
    std::optional<uint16_t> slot;
    QueueIndexRecord record;
    std::vector<EndedTask> ended;
};

bool IsMoreUrgent(const QueueIndexRecord& a, const QueueIndexRecord& b) {
    return std::tie(b.priority, a.date, a.time) < std::tie(a.priority, b.date, b.time);
}

// Those passed over could not be read in this run.
Search FindDueTask(OpenIndex& index, const DateTime& now, const std::vector<uint16_t>& passedOver) {
    const std::tuple deadline(now.fatDate(), now.fatTime());
    Search search;
    const bool sawAll = index.ForEach([&](uint16_t slot, const QueueIndexRecord& record) {
        if (!record.Has(kInTaskQueue)) return;
        if (!record.Has(kInProgress) && HasEnded(record.status)) {
            search.ended.push_back({slot, record.status});
            return;
        }
        if (record.status != Status::Pending) return;
        search.anyPending = true;
        if (record.Has(kInProgress) || std::tie(record.date, record.time) > deadline) return;
        if (std::find(passedOver.begin(), passedOver.end(), slot) != passedOver.end()) return;
        if (search.slot && !IsMoreUrgent(record, search.record)) return;
        search.slot = slot;
        search.record = record;
    });
    // What could not be read may hold a task, and a parked line would never look again.
    if (!sawAll) search.anyPending = true;
    return search;
}

void Park(LineRecord& line) {
    line.state = TaskIdle;
    line.timer = 2;
    line.driver.hardware.LineIdleHook(line);
    line.driver.hardware.LineIdleHook2(line);
    line.driver.scheduler.Park(line);
}

bool LoadTask(LineRecord& line, uint16_t slot) {
    ControlHeader& header = line.header;
    dos::File file =
        line.driver.queue.OpenControlFile(QueueType::Task, slot, header, dos::OpenMode::ReadWriteDenyWrite);
    if (!file) return false;
    header.connectTime = {};
    header.pagesSent = 0;
    header.fileIndex = 0;
    header.remoteStationId = "";
    line.fileRecord = {};
    if (header.fileCount != 0 && !file.ReadAt(header.firstRecordOffset, line.fileRecord)) return false;
    line.controlHandle = std::move(file);
    return true;
}

void BeginAttempt(LineRecord& line, uint16_t slot, const DateTime& now) {
    line.taskSlot = slot;
    line.callResult = 0;
    line.connectStart = 0;
    line.logoFailed = false;
    line.ClearJobFlags();
    line.header.status = Status::Taken;
    line.header.date = now.fatDate();
    line.header.time = now.fatTime();
    std::ignore = line.controlHandle.WriteAt(0, line.header);
}

bool DeleteUnreadableTask(LineRecord& line, OpenIndex& index, uint16_t slot, QueueIndexRecord record) {
    Driver& driver = line.driver;
    record.membership &= ~kInTaskQueue;
    if (!index.Write(slot, record)) return false;
    DeleteTaskFile(driver, slot);
    driver.log.Line(line, "TaskCheck deleting task ", slot);
    return true;
}

enum class Finding { TaskTaken, LookAgainLater, NothingToDo, RestartDue };

// Also names the tasks that wait for their log entries.
Finding TakeTask(LineRecord& line, std::vector<EndedTask>& ended) {
    Driver& driver = line.driver;
    if (!line.restartDue) {
        if (!driver.scheduler.sendingAllowed()) return Finding::LookAgainLater;
        if (line.transmitEnabled == 0) return Finding::NothingToDo;
    }
    // A board that is taking a call holds the line, for a task as for a restart, which would hang the call up.
    if (!driver.hardware.CheckLineStatus(line)) return Finding::LookAgainLater;
    if (line.restartDue) return Finding::RestartDue;

    const DateTime now = driver.clock.ReadClock();
    OpenIndex index = driver.queue.UpdateIndex();
    std::vector<uint16_t> passedOver;
    while (index) {
        Search search = FindDueTask(index, now, passedOver);
        ended = std::move(search.ended);
        if (!search.slot) return search.anyPending ? Finding::LookAgainLater : Finding::NothingToDo;
        const uint16_t slot = *search.slot;
        QueueIndexRecord& record = search.record;
        if (LoadTask(line, slot)) {
            record.membership |= kInProgress;
            // Without that mark another line would send the task as well.
            if (!index.Write(slot, record)) break;
            BeginAttempt(line, slot, now);
            return Finding::TaskTaken;
        }
        if (!IsGone(driver.dos)) {
            // It stays as it is, and the line comes back to it when it next looks for work.
            driver.log.LogDosError(line, "Cannot read task file", driver.queue.ControlPath(QueueType::Task, slot));
            passedOver.push_back(slot);
            continue;
        }
        if (!DeleteUnreadableTask(line, index, slot, record)) break;
    }
    line.controlHandle.Close();
    return Finding::LookAgainLater;
}

}  // namespace

void TaskCheck(LineRecord& line) {
    std::vector<EndedTask> ended;
    Finding finding = TakeTask(line, ended);
    // With the index closed, which a log entry updates.
    bool logsWait = false;
    for (const auto [slot, status] : ended) logsWait |= !FinishTask(line, slot, status);
    // Parked, the line would not try again.
    if (finding == Finding::NothingToDo && logsWait) finding = Finding::LookAgainLater;
    switch (finding) {
        case Finding::TaskTaken: line.driver.hardware.RestartLine(line, TaskDial, TaskDone); break;
        case Finding::LookAgainLater: line.timer = kRecheckTicks; break;
        case Finding::NothingToDo: Park(line); break;
        case Finding::RestartDue: TaskWake(line); break;
    }
}

void TaskDial(LineRecord& line) {
    Driver& driver = line.driver;
    driver.log.Line(line, "TaskDial ", line.header.phoneNumber.view());
    if (line.header.eventType == EventType::PolledReceive) {
        driver.hardware.StartPolledReceive(line, TaskDone, TaskDone);
    } else {
        driver.hardware.OpenWorkFile(line, TaskCover, TaskDone);
    }
}

}  // namespace driver
