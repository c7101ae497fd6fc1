#include "tests/driver/core/core_test.h"

namespace driver {
namespace {

Lines NumbersCalled(const ScriptedPc& pc) {
    Lines numbers;
    for (const Script::Call& call : pc.script.calls) numbers.push_back(call.phoneNumber);
    return numbers;
}

TEST(Tasks, GoByPriorityThenAgeThenSlotAndWaitForTheirTime) {
    ScriptedPc pc;
    pc.Configure();
    ASSERT_EQ(pc.Run(), 0);
    const struct {
        uint8_t priority;
        int day, hour, minute;
    } tasks[] = {{1, 5, 9, 0}, {1, 5, 8, 0}, {255, 5, 14, 20}, {1, 4, 23, 0}, {200, 5, 10, 0}, {1, 5, 8, 0}};
    for (const auto& due : tasks) {
        ControlFile task = Memo(pc, std::to_string(&due - tasks + 1));
        task.header.priority = due.priority;
        task.header.date = FatDate::Of(1996, 3, due.day);
        task.header.time = FatTime::Of(due.hour, due.minute, 0);
        pc.Submit(task);
    }
    pc.AwaitLog(3);
    EXPECT_THAT(NumbersCalled(pc), ElementsAre("5", "4", "2", "6", "1", "3"));
    EXPECT_GE(pc.script.calls[0].at, 10s);
    EXPECT_GE(pc.script.calls[5].at, 13min);
    EXPECT_LE(pc.script.calls[5].at, 13min + 31s);
    EXPECT_EQ(pc.DriverStatus().wakeMask, 0);
}

TEST(Tasks, GoThroughEveryStateOfTheirPath) {
    ScriptedPc pc;
    pc.Install();
    pc.drive.Write("LOGO.PCX", MakePcx(MakePage(3, 1)));
    pc.drive.Write("DOC.DCX", MakeDcx({MakePage(2, 2), MakePage(2, 3)}));
    pc.drive.Write("DOC.TIF", MakeTiff({Bytes(10, 1)}));
    ControlFile task = Memo(pc);
    task.records = ControlFile::Task("1", {"C:\\MEMO.TXT", "DOC.DCX", "DOC.TIF"}).records;
    task.header.coverFlag = CoverFlag::Full;
    task.header.logoPath = "LOGO.PCX";
    task.coverText = "cover";
    pc.script.callers.clear();
    EXPECT_EQ(pc.Complete(task).status(), Status::Ok);
    pc.Receive(TaskReceiveDcx, FaxArrivals({MakePage(1, 1)}));

    EXPECT_THAT(pc.script.callers,
                ElementsAre(TaskCheck, TaskDial, TaskCover, TaskPumpData, TaskCoverText, TaskCoverLabels, TaskCoverBody,
                            TaskCoverEnd, TaskNextFile, TaskPumpData, TaskNextFile, TaskDcxPage, TaskPumpData,
                            TaskDcxPage, TaskPumpData, TaskNextFile, TaskTiffPage, TaskPumpData, TaskNextFile, TaskDone,
                            TaskWake, TaskCheck, TaskIdle, TaskReceiveDcxPage, TaskCheck, TaskIdle));
    EXPECT_EQ(pc.Line().state, TaskIdle);
}

TEST(Tasks, ALineThatMayNotSendWaitsOutTheHoldOffBeforeItRests) {
    ScriptedPc pc;
    pc.Configure("[line0]\ntransmit=disable");
    ASSERT_EQ(pc.Run(), 0);
    pc.RunTicks(545);
    EXPECT_EQ(pc.StatusOfLine(0).stateNumber, 1);
    pc.RunTicks(2);
    EXPECT_EQ(pc.StatusOfLine(0).stateNumber, 0);
    EXPECT_EQ(pc.DriverStatus().wakeMask, 0);
}

TEST(Tasks, ACompletedOneLeavesItsLogAndNothingElse) {
    ScriptedPc pc;
    pc.Install("", "/L", 2);
    pc.Cas(CasFunction::LineEnables, {.bx = 0, .cx = 0x0001, .dx = 1});
    ControlFile task = Memo(pc, "12\r\n3");
    task.header.tag = "mine";

    const ControlFile log = pc.Complete(task);
    EXPECT_EQ(log.status(), Status::Ok);
    EXPECT_EQ(log.header.completingLine, 1);
    EXPECT_EQ(log.header.tag.view(), "mine");
    EXPECT_THAT(pc.QueueDirectory(), ElementsAre("1.LOG", "TRANS.LST"));
    EXPECT_THAT(
        pc.drive.ReadText("FAX/QUEUE/TRANS.LST"),
        EndsWith("\r\n96-03-05 14:07:30 1 TaskDial 12  3\r\n96-03-05 14:07:30 1 TaskDone 0003 0 0 0000 12  3 \r\n"));
    const pc::Registers tasks = pc.Cas(CasFunction::GetQueueStatus, {.dx = 0});
    EXPECT_EQ(std::pair(tasks.ax, tasks.bx), (std::pair<uint16_t, uint16_t>(2, 0)));
    EXPECT_THAT(pc.Slots(QueueType::Log), ElementsAre(1));
}

TEST(Tasks, AnUnreadableOneIsDeletedAndTheNextIsTaken) {
    ScriptedPc pc;
    pc.Install();
    pc.script.lineReady = false;
    pc.Submit(Memo(pc, "1"));
    pc.Submit(Memo(pc, "2"));
    pc.RunTicks(100);
    pc.drive.Write("FAX/QUEUE/1.TSK", "short");
    pc.script.lineReady = true;

    pc.AwaitLog(2);
    EXPECT_GE(pc.script.calls.at(0).at, 60s);
    EXPECT_THAT(pc.Transactions(), Contains("0 TaskCheck deleting task 1"));
    EXPECT_THAT(pc.QueueDirectory(), ElementsAre("2.LOG", "TRANS.LST"));
    EXPECT_EQ(pc.EntryCount(QueueType::Task), 0);
}

TEST(Tasks, AreTriedAsOftenAsConfigured) {
    ScriptedPc pc;
    pc.Install("retry=3\nretrydelay=60");
    pc.script.outcomes = {{Status::TimeOut, 3}, {Status::RemoteWillSend, 1}, {Status::NoAnswer, 0}, {Status::Busy}, {}};

    const ControlFile log = pc.Complete(Memo(pc));
    EXPECT_EQ(log.status(), Status::Busy);
    EXPECT_EQ(log.header.previousStatus, Status::NoAnswer);
    EXPECT_EQ(log.header.retryCount, 3);
    EXPECT_EQ(log.header.earlierPages, 1);
    EXPECT_EQ(pc.script.receivesAfterSend, 1);
    ASSERT_EQ(pc.script.calls.size(), 4);
    EXPECT_GE(pc.script.calls[1].at - pc.script.calls[0].at, 58s);
}

TEST(Tasks, ARetryIsDueAfterTheDelay) {
    const struct {
        DateTime failure;
        int delay;
        DateTime due;
    } cases[] = {
        {{1996, 2, 28, 23, 59, 30}, 60, {1996, 2, 29, 0, 0, 30}},
        {{1997, 2, 28, 23, 59, 30}, 60, {1997, 3, 1, 0, 0, 30}},
        {{1999, 12, 31, 23, 59, 30}, 60, {2000, 1, 1, 0, 0, 30}},
        {{1996, 3, 5, 10, 59, 59}, 3700, {1996, 3, 5, 12, 1, 39}},
        {{1996, 3, 5, 10, 0, 1}, 65535, {1996, 3, 6, 4, 12, 16}},
    };
    for (const auto& [failure, delay, due] : cases) {
        ScriptedPc pc;
        pc.Install("retry=2\nretrydelay=" + std::to_string(delay));
        pc.pc.bios.SetNow(failure);
        pc.script.outcomes = {{Status::Busy}};
        pc.Submit(Memo(pc));
        pc.RunTicks(3);
        const ControlHeader header = pc.QueueFile("1.TSK").header;
        EXPECT_EQ(header.status, Status::Pending);
        EXPECT_EQ(header.date, due.fatDate());
        EXPECT_EQ(header.time, due.fatTime());
    }
}

TEST(Tasks, TheirFilesAreDeletedAsTheHeaderAsks) {
    enum End { Sent, Failed, Aborted };
    const struct {
        uint8_t setting;
        End end;
        bool deleted;
    } cases[] = {{0, Sent, false},  {1, Sent, true},    {1, Failed, false}, {1, Aborted, false},
                 {2, Failed, true}, {2, Aborted, true}, {3, Sent, false},   {0x82, Sent, false}};
    ScriptedPc pc;
    pc.Install("retry=1");
    for (const auto& [setting, end, deleted] : cases) {
        SCOPED_TRACE(std::to_string(setting) + " " + std::to_string(end));
        ControlFile task = Memo(pc);
        task.header.deleteFiles = DeleteFiles{setting};
        if (end == Failed) pc.script.outcomes = {{Status::Busy}};
        pc.script.callsEnd = end != Aborted;
        const int slot = pc.Submit(task);
        if (end == Aborted) {
            pc.RunTicks(3);
            EXPECT_EQ(pc.CasResult(CasFunction::AbortEvent), slot);
            pc.Line().endOfJob = true;
        }
        const ControlFile log = pc.AwaitLog(slot);
        EXPECT_EQ(log.status() == Status::Aborted, end == Aborted);
        EXPECT_EQ(pc.drive.Has("MEMO.TXT"), !deleted);
        EXPECT_EQ(log.records[0].fileStatus, deleted ? FileStatus::Deleted : FileStatus::Untouched);
    }
    EXPECT_THAT(pc.Transactions(), Contains("0 TaskDone deleting C:\\MEMO.TXT"));
}

TEST(Tasks, ACallThatNeverEndsTimesOutAfterThreeMinutes) {
    ScriptedPc pc;
    pc.Install();
    pc.script.callsEnd = false;
    const ControlFile log = pc.Complete(Memo(pc));
    EXPECT_EQ(Code(log.status()), -647);
    EXPECT_NEAR(log.header.connectTime.minutes * 60 + log.header.connectTime.seconds, 180, 1);
}

// A log entry without its header could not be read at the next installation, which would give its slot away.
TEST(Tasks, OneWhoseLogCannotBeCreatedOrWrittenFreesItsSlot) {
    for (const FileCall call : {FileCall::Create, FileCall::Write}) {
        ScriptedPc pc;
        pc.Install();
        pc.FailFrom(call, ".LOG");
        pc.Submit(Memo(pc));
        pc.RunTicks(5);
        EXPECT_THAT(pc.QueueDirectory(), ElementsAre("TRANS.LST"));
        EXPECT_EQ(pc.EntryCount(QueueType::Log), 0);
        EXPECT_EQ(pc.Submit(Memo(pc)), 1);
    }
}

TEST(Tasks, ALogThatWillNotOpenIsNotEmptied) {
    ScriptedPc pc;
    pc.Install();
    pc.FailFrom(FileCall::Open, "TRANS.LST");
    pc.Complete(Memo(pc));
    EXPECT_THAT(pc.Transactions(), ElementsAre(testing::StartsWith("Scripted Reboot")));
}

}  // namespace
}  // namespace driver
