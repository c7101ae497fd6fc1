#include "driver/core/cas/functions.h"
#include "driver/core/queue/end_mark.h"

namespace driver::cas {
namespace {

Status ReadHeader(Driver& driver, QueueType queue, uint16_t slot, const auto& use) {
    ControlHeader header;
    if (!driver.queue.OpenControlFile(queue, slot, header)) return DosErrorCode(driver.dos);
    use(header);
    return Status::Ok;
}

// A line that has the task now keeps its own copy.
Status ChangeTask(Driver& driver, uint16_t slot, const auto& change) {
    ControlHeader header;
    dos::File file = driver.queue.OpenControlFile(QueueType::Task, slot, header, dos::OpenMode::ReadWriteDenyWrite);
    if (!file) return DosErrorCode(driver.dos);
    // One that waits for its log entry stays ended.
    const bool ended = WasEndedHere(header, slot);
    change(header);
    if (ended) MarkEnded(header, slot);
    if (!file.WriteAt(0, header)) return DosErrorCode(driver.dos);
    file.Close();
    driver.queue.UpdateIndexRecord(&header, slot, {});
    return Status::Ok;
}

}  // namespace

Result GetQueueStatus(Driver& driver, Registers& registers) {
    const QueueType queue = QueueIn(registers.dl());
    const QueueCounters& counters = driver.queue.Counters(queue);
    registers.bx = counters.entries;
    if (queue == QueueType::Receive) registers.cx = counters.entries;
    return counters.changes;
}

Result GetEventDate(Driver& driver, Registers& registers) {
    return ReadHeader(driver, QueueIn(registers.dl()), registers.bx, [&](const ControlHeader& header) {
        registers.cx = header.date.year();
        registers.dx = MakeWord(header.date.month(), header.date.day());
    });
}

Result GetEventTime(Driver& driver, Registers& registers) {
    return ReadHeader(driver, QueueIn(registers.dl()), registers.bx, [&](const ControlHeader& header) {
        registers.bx = registers.cx = MakeWord(header.time.hour(), header.time.minute());
        registers.dx = MakeWord(header.time.second(), registers.dl());
    });
}

Result SetTaskDate(Driver& driver, Registers& registers) {
    return ChangeTask(driver, registers.bx, [&](ControlHeader& header) { header.date = DateIn(registers); });
}

Result SetTaskTime(Driver& driver, Registers& registers) {
    const FatTime time = FatTime::Of(registers.ch(), registers.cl(), registers.dh());
    return ChangeTask(driver, registers.bx, [&](ControlHeader& header) { header.time = time; });
}

Result TaskPriority(Driver& driver, Registers& registers) {
    if (registers.dh() != 0) {
        return ChangeTask(driver, registers.bx, [&](ControlHeader& header) { header.priority = registers.dl(); });
    }
    return ReadHeader(driver, QueueType::Task, registers.bx,
                      [&](const ControlHeader& header) { registers.dx = header.priority; });
}

Result IndexUserData(Driver& driver, Registers& registers) {
    const uint16_t slot = registers.bx;
    OpenIndex index = driver.queue.UpdateIndex();
    if (index && slot >= index.slots()) return CasErrorCode::NotFound;
    QueueIndexRecord record;
    if (!index.Read(slot, record)) return DosErrorCode(driver.dos);
    if (registers.dh() != 0) {
        record.userByte = registers.dl();
        record.userWord1 = registers.si;
        record.userWord2 = registers.di;
        if (!index.Write(slot, record)) return DosErrorCode(driver.dos);
    }
    registers.bx = record.userWord1;
    registers.cx = record.userWord2;
    registers.dx = MakeWord(registers.dh(), record.userByte);
    return Status::Ok;
}

}  // namespace driver::cas
