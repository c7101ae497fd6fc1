/*
 * Checks how the driver carries a task from the queue through its calls to its log entry, and what
 * remains when the disk or the PC fails on the way. A typical test builds a simulated PC, installs
 * the driver, submits task files and lets timer ticks pass. A script decides how the calls end,
 * and a fault hook on the DOS file calls refuses chosen ones. The outcome is read from the queue
 * directory, the transaction log, the CAS answers and the list of calls made. The restart tests
 * hand the drive's contents to a second PC.
 */
#include "tests/driver/core/core_test.h"

namespace driver {
namespace {

Lines NumbersCalled(const ScriptedPc& pc) {
    Lines numbers;
    for (const Script::Call& call : pc.script.calls) numbers.push_back(call.phoneNumber);
    return numbers;
}

// Each task dials its own slot number. Slot 5 leads with priority 200. Those of priority 1 follow
// by age: 4 from the day before, then 2 and 6, both due at 8:00, so that the lower slot wins, then
// 1 from 9:00. Slot 3 has the highest priority but is due only at 14:20, after the others have
// gone.
TEST(Tasks, GoByPriorityThenAgeThenSlotAndWaitForTheirTime) {
    ScriptedPc pc;
    pc.Configure();
    ASSERT_EQ(pc.Run(), 0);
    const struct {
        uint8_t priority;
        int day, hour, minute;
    } tasks[] = {{1, 5, 9, 0}, {1, 5, 8, 0}, {255, 5, 14, 20}, {1, 4, 23, 0}, {200, 5, 10, 0}, {1, 5, 8, 0}};
    for (const auto& due : tasks) {
        // The loop variable has to be a reference into the array, or this pointer difference would
        // not give the index.
        ControlFile task = Memo(pc, std::to_string(&due - tasks + 1));
        task.header.priority = due.priority;
        task.header.date = FatDate::Of(1996, 3, due.day);
        task.header.time = FatTime::Of(due.hour, due.minute, 0);
        pc.Submit(task);
    }
    // Slot 3 is the last to be called, so its log entry means that all six calls have been made.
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
    // Takes over the records alone, so that the header which Memo filled in stays as it is.
    task.records = ControlFile::Task("1", {"C:\\MEMO.TXT", "DOC.DCX", "DOC.TIF"}).records;
    task.header.coverFlag = CoverFlag::Full;
    task.header.logoPath = "LOGO.PCX";
    task.coverText = "cover";
    // Drops what was noted during installation, so that the list below starts with the task's own
    // check.
    pc.script.callers.clear();
    EXPECT_EQ(pc.Complete(task).status(), Status::Ok);
    pc.Receive(TaskReceiveDcx, FaxArrivals({MakePage(1, 1)}));

    // TaskNextFile comes four times for three files: once before each, and once more to find that
    // none is left, which leads to TaskDone. DOC.DCX has two pages and so passes through
    // TaskDcxPage twice. The states from TaskReceiveDcxPage on belong to the fax received
    // afterwards.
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
    // At the PC's 18.2 ticks a second, 546 ticks are 30 seconds. The two checks sit just before
    // and just after that point.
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
    // The CR and the LF in the phone number are each written as a blank, so "12\r\n3" appears as
    // "12  3" and its entry stays on one line.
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
    // A line that is not ready keeps both tasks in the queue, which leaves time to spoil the first
    // one's file after it was accepted.
    pc.script.lineReady = false;
    pc.Submit(Memo(pc, "1"));
    pc.Submit(Memo(pc, "2"));
    pc.RunTicks(100);
    // Five bytes are fewer than a control file's header takes. The file can still be opened and
    // read, unlike those of the next test, and so the task is given up instead of kept waiting.
    pc.drive.Write("FAX/QUEUE/1.TSK", "short");
    pc.script.lineReady = true;

    pc.AwaitLog(2);
    EXPECT_GE(pc.script.calls.at(0).at, 60s);
    EXPECT_THAT(pc.Transactions(), Contains("0 TaskCheck deleting task 1"));
    // A deleted task gets no log entry: there is no 1.LOG, and its slot no longer counts as a
    // task.
    EXPECT_THAT(pc.QueueDirectory(), ElementsAre("2.LOG", "TRANS.LST"));
    EXPECT_EQ(pc.EntryCount(QueueType::Task), 0);
}

// A file that another program holds, or a drive that is not ready for a moment, is no reason to give up a task.
TEST(Tasks, OneThatCannotBeReadForAWhileWaitsAndIsSentOnce) {
    // The last two digits of the code are the DOS error number in hex: 05 is access denied, which
    // opening a directory gives, 15 is drive not ready and 1E is a read fault. Error::None marks
    // the case in which the drive itself causes the failure and the hook injects nothing.
    const struct {
        const char* cause;
        FileCall call;
        dos::Error error;
        std::string_view code;
    } cases[] = {
        {"a directory in its place", FileCall::Open, dos::Error::None, "0305"},
        {"a drive that is not ready", FileCall::Open, dos::Error::DriveNotReady, "0315"},
        {"a read that fails", FileCall::Read, dos::Error::ReadFault, "031E"},
    };
    for (const auto& [cause, call, error, code] : cases) {
        SCOPED_TRACE(cause);
        ScriptedPc pc;
        pc.Install();
        pc.script.lineReady = false;
        pc.Submit(Memo(pc, "1"));
        pc.Submit(Memo(pc, "2"));
        const std::string task = FaxPc::InQueue("1.TSK");
        const Bytes content = pc.drive.Read(task);
        if (error == dos::Error::None) {
            pc.drive.Remove(task);
            pc.drive.MakeDirectory(task);
        }
        int opens = 0;
        bool faltering = true;
        // The flag and the counter are captured by reference, so the test can end the fault and
        // read the count while the hook stays installed. Only slot 1's file is affected; refused
        // opens are counted too.
        pc.dos.files.fault = [&, call = call, error = error](FileCall made, std::string_view path) {
            if (!path.ends_with("\\1.TSK")) return dos::Error::None;
            if (made == FileCall::Open) ++opens;
            return made == call && faltering ? error : dos::Error::None;
        };
        pc.script.lineReady = true;

        pc.AwaitLog(2);
        const int opensBefore = opens;
        pc.RunTicks(546 * 4);
        // Four spans of 30 seconds allow one try each and one more at the edge. A higher count
        // would mean that the driver keeps hammering the file instead of holding off.
        EXPECT_LE(opens - opensBefore, 5);
        EXPECT_EQ(pc.StatusOfLine(0).stateNumber, 1);
        EXPECT_THAT(pc.Slots(QueueType::Task), ElementsAre(1));
        EXPECT_EQ(pc.EntryCount(QueueType::Task), 1);
        EXPECT_THAT(pc.Transactions(), Contains("0 Cannot read task file c:\\fax\\QUEUE\\1.TSK " + std::string(code)));

        faltering = false;
        if (error == dos::Error::None) {
            pc.drive.Remove(task);
            pc.drive.Write(task, content);
        }
        const ControlFile log = pc.AwaitLog(1);
        EXPECT_EQ(log.status(), Status::Ok);
        // The failed reads do not use up any of the task's attempts.
        EXPECT_EQ(log.header.retryCount, 0);
        EXPECT_THAT(NumbersCalled(pc), ElementsAre("2", "1"));
        EXPECT_THAT(pc.Transactions(), testing::Not(Contains("0 TaskCheck deleting task 1")));
        EXPECT_EQ(pc.EntryCount(QueueType::Task), 0);
    }
}

TEST(Tasks, AreTriedAsOftenAsConfigured) {
    ScriptedPc pc;
    pc.Install("retry=3\nretrydelay=60");
    // Four of these five outcomes are used: retryCount ends at 3 after four calls, so one call is
    // not counted as a failed attempt. The last outcome, a success, must never be reached.
    pc.script.outcomes = {{Status::TimeOut, 3}, {Status::RemoteWillSend, 1}, {Status::NoAnswer, 0}, {Status::Busy}, {}};

    const ControlFile log = pc.Complete(Memo(pc));
    EXPECT_EQ(log.status(), Status::Busy);
    EXPECT_EQ(log.header.previousStatus, Status::NoAnswer);
    EXPECT_EQ(log.header.retryCount, 3);
    // This is the 1 of the RemoteWillSend outcome, not 3 + 1 = 4 over the first two calls.
    EXPECT_EQ(log.header.earlierPages, 1);
    EXPECT_EQ(pc.script.receivesAfterSend, 1);
    ASSERT_EQ(pc.script.calls.size(), 4);
    // Slightly less than 60 seconds is allowed, because the due time is stored as a FAT time,
    // which counts in steps of two seconds.
    EXPECT_GE(pc.script.calls[1].at - pc.script.calls[0].at, 58s);
}

TEST(Tasks, ARetryIsDueAfterTheDelay) {
    // The delay has to carry into the next day, month and year, with a 29 February in 1996 but
    // none in 1997. In the last case, 65535 seconds are 18:12:15, and 10:00:01 plus that is
    // 28:12:16, or 4:12:16 on the next day.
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
        // Three ticks are about a sixth of a second: enough for the call to fail, while the clock
        // has hardly moved from the time set above.
        pc.RunTicks(3);
        const ControlHeader header = pc.QueueFile("1.TSK").header;
        EXPECT_EQ(header.status, Status::Pending);
        EXPECT_EQ(header.date, due.fatDate());
        EXPECT_EQ(header.time, due.fatTime());
    }
}

TEST(Tasks, TheirFilesAreDeletedAsTheHeaderAsks) {
    enum End { Sent, Failed, Aborted };
    // Setting 1 deletes only after a success and 2 after any end. The whole byte counts: 3 deletes
    // nothing, and neither does 0x82, although its low bits are those of 2.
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
        // The one PC serves all cases, so Memo has to put MEMO.TXT back each time: the second case
        // deletes it and the third expects to find it.
        ControlFile task = Memo(pc);
        task.header.deleteFiles = DeleteFiles{setting};
        if (end == Failed) pc.script.outcomes = {{Status::Busy}};
        pc.script.callsEnd = end != Aborted;
        const int slot = pc.Submit(task);
        // The abort has to meet a call in progress. The script therefore leaves the call open, a
        // few ticks let it begin, and endOfJob lets the line finish after the abort was accepted.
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

// Until its log entry is written whole, an ended task stays in the task queue with its final status, also across a
// restart, so that the application learns how it went.
TEST(Tasks, OneThatEndedWaitsForItsLogEntryAndIsNotSentAgain) {
    const std::string log = FaxPc::InQueue("1.LOG");
    const struct {
        const char* cause;
        std::function<void(ScriptedPc&)> falter, cure;
        // True where the first PC deletes the task's files although the log entry fails. Otherwise
        // they stay until the restarted PC has written the entry.
        bool deletedAtOnce;
    } cases[] = {
        {"a directory in its place", [&](ScriptedPc& pc) { pc.drive.MakeDirectory(log); },
         [&](ScriptedPc& pc) { pc.drive.Remove(log); }, false},
        // Once the line's work file is gone, which gives its space back.
        {"a disk that is full",
         [](ScriptedPc& pc) {
             pc.dos.files.fault = [&files = pc.dos.files](FileCall call, std::string_view path) {
                 // The space runs out only as the log entry is created, so the writes before it
                 // succeed. The call itself is let through and then fails for lack of room.
                 if (call == FileCall::Create && path.ends_with(".LOG")) files.freeSpace = 0;
                 return dos::Error::None;
             };
         },
         [](ScriptedPc& pc) {
             pc.dos.files.fault = nullptr;
             pc.dos.files.freeSpace.reset();
         },
         false},
        {"a write that fails after the first record", [](ScriptedPc& pc) { pc.FailFrom(FileCall::Write, ".LOG", 2); },
         [](ScriptedPc& pc) { pc.dos.files.fault = nullptr; }, true},
        // After the call, the first write to the task's file is the one that ends it.
        {"the task's own file as it ends, and a directory in place of its log entry",
         [&](ScriptedPc& pc) {
             pc.drive.MakeDirectory(log);
             pc.dos.files.fault = [&pc, failed = false](FileCall call, std::string_view path) mutable {
                 // On the restarted PC no call is ever made, so this condition stays false there
                 // and only the directory stands in the way. On the first PC, the exchange refuses
                 // one write and lets the later ones pass.
                 const bool ending = call == FileCall::Write && path.ends_with("1.TSK") && !pc.script.calls.empty();
                 return ending && !std::exchange(failed, true) ? dos::Error::AccessDenied : dos::Error::None;
             };
         },
         [&](ScriptedPc& pc) {
             pc.dos.files.fault = nullptr;
             pc.drive.Remove(log);
         },
         false},
    };
    const auto deletions = [](const ScriptedPc& pc) {
        Lines lines;
        for (const std::string& line : pc.Transactions()) {
            if (line.starts_with("0 TaskDone deleting ")) lines.push_back(line);
        }
        return lines;
    };
    // Expects the task still in the queue with its final status, found there by CAS, and no log
    // entry. The list of calls must be empty, so a caller that has seen the one legitimate call
    // clears it first.
    const auto expectWaiting = [](ScriptedPc& pc) {
        EXPECT_EQ(pc.QueueFile("1.TSK").status(), Status::Ok);
        const pc::Registers found = pc.Cas(CasFunction::FindFirst, {.cx = kCasAny, .dx = 0});
        EXPECT_EQ(std::pair(found.ax, found.bx), (std::pair<uint16_t, uint16_t>(0, 1)));
        EXPECT_EQ(found.cx, 0);
        EXPECT_THAT(pc.Slots(QueueType::Log), IsEmpty());
        EXPECT_EQ(pc.EntryCount(QueueType::Task), 1);
        EXPECT_EQ(pc.EntryCount(QueueType::Log), 0);
        EXPECT_THAT(pc.script.calls, IsEmpty());
    };
    for (const auto& [cause, falter, cure, deletedAtOnce] : cases) {
        SCOPED_TRACE(cause);
        ScriptedPc pc;
        pc.Install();
        pc.script.lineReady = false;
        pc.drive.Write("MEMO2.TXT", "memo\n");
        ControlFile task = Memo(pc);
        task.records = ControlFile::Task("1", {"C:\\MEMO.TXT", "C:\\MEMO2.TXT"}).records;
        task.header.deleteFiles = DeleteFiles::AfterAnyEnd;
        pc.Submit(task);
        falter(pc);
        pc.script.lineReady = true;
        pc.RunTicks(546 * 3);
        ASSERT_EQ(pc.script.calls.size(), 1);
        pc.script.calls.clear();
        expectWaiting(pc);
        EXPECT_EQ(pc.drive.Has("MEMO.TXT"), !deletedAtOnce);
        EXPECT_EQ(deletions(pc).size(), deletedAtOnce ? 2 : 0);

        // The same drive in a PC that starts anew.
        ScriptedPc restarted;
        // The transaction log is not copied, so the deletions counted on the second PC are its
        // own.
        for (const char* name : {"MEMO.TXT", "MEMO2.TXT", "FAX/QUEUE/1.TSK"}) {
            if (pc.drive.Has(name)) restarted.drive.Write(name, pc.drive.Read(name));
        }
        // The obstacle is put up before the installation, so that the driver already meets it as
        // it starts.
        falter(restarted);
        restarted.Install();
        restarted.RunTicks(546 * 3);
        expectWaiting(restarted);

        cure(restarted);
        const ControlFile entry = restarted.AwaitLog(1);
        EXPECT_EQ(entry.status(), Status::Ok);
        ASSERT_EQ(entry.records.size(), 2);
        // This holds even where the first PC did the deleting: the second one finds no files, yet
        // its entry reports them as deleted.
        for (const FileTransferRecord& record : entry.records) EXPECT_EQ(record.fileStatus, FileStatus::Deleted);
        EXPECT_FALSE(restarted.drive.Has("MEMO.TXT") || restarted.drive.Has("MEMO2.TXT"));
        EXPECT_EQ(deletions(restarted).size(), deletedAtOnce ? 0 : 2);
        EXPECT_THAT(restarted.QueueDirectory(), ElementsAre("1.LOG", "TRANS.LST"));
        EXPECT_THAT(restarted.Slots(QueueType::Log), ElementsAre(1));
        EXPECT_EQ(restarted.EntryCount(QueueType::Task), 0);
        EXPECT_EQ(restarted.EntryCount(QueueType::Log), 1);
        EXPECT_THAT(restarted.script.calls, IsEmpty());
    }
}

// The mark of its end reaches the task's file with the end itself, and stays there through a change of the task: a
// stop right after either, while the disk refuses the task's .LOG, leaves a task that is not sent again, and that gets
// its log entry at the next installation.
TEST(Tasks, AStopRightAfterTheEndDoesNotSendItAgain) {
    const struct {
        const char* name;
        Status outcome;
        bool changed;  ///< Its priority, after its end and before the stop.
    } cases[] = {
        {"sent", Status::Ok, false},
        {"failed for good", Status::Busy, false},
        {"sent, and its priority changed", Status::Ok, true},
    };
    for (const auto& [name, outcome, changed] : cases) {
        SCOPED_TRACE(name);
        auto pc = std::make_unique<ScriptedPc>();
        pc->Install("retry=1");
        pc->script.outcomes = {{outcome}};
        bool ended = false, stopped = false;
        // Creating the log entry is the sign that the end was recorded. From a stop on, every file
        // call is refused, as if the PC were off, so the mark must already be on disk. In the
        // changed case only creations are refused at first, which still lets the new priority be
        // written into the existing task file.
        pc->dos.files.fault = [&, changed = changed](FileCall call, std::string_view path) {
            if (call == FileCall::Create && path.ends_with("\\1.LOG")) {
                ended = true;
                stopped = stopped || !changed;
            }
            return stopped || (ended && call == FileCall::Create) ? dos::Error::AccessDenied : dos::Error::None;
        };
        pc->Submit(Memo(*pc));
        ASSERT_TRUE(pc->RunUntil([&] { return ended; }));
        if (changed) {
            // The low byte of dx is the new priority, 7, which the log entry has to show after the
            // restart. The check below then has to fit the changed header.
            ASSERT_EQ(pc->CasResult(CasFunction::TaskPriority, {.bx = 1, .dx = 0x0107}), 0);
            stopped = true;
        }
        ASSERT_THAT(pc->script.calls, testing::SizeIs(1));
        // The mark as docs/file-formats.md gives it: 1, and FNV-1a of the header without the mark, then the slot.
        Bytes task = pc->drive.Read(FaxPc::InQueue("1.TSK"));
        // The check covers the header alone, so the records are cut off.
        task.resize(kControlHeaderSize);
        EXPECT_EQ(task[123], 1);
        // The check is stored low byte first. The cast keeps the top byte from being shifted into
        // the sign bit of an int.
        const uint32_t check = task[142] | task[143] << 8 | task[144] << 16 | uint32_t{task[145]} << 24;
        task[123] = task[142] = task[143] = task[144] = task[145] = 0;
        // Slot 1 as two bytes, low byte first. Hashing it ties the mark to the slot as well as to
        // the header.
        task.insert(task.end(), {1, 0});
        uint32_t expected = 2166136261U;
        for (const uint8_t byte : task) expected = (expected ^ byte) * 16777619U;
        EXPECT_EQ(check, expected);

        // Holding the drive here keeps it alive while the first PC is destroyed and until the
        // second one takes it over.
        const std::shared_ptr<ScratchDirectory> drive = pc->sharedDrive;
        pc.reset();
        ScriptedPc restarted({.switchedOnAt = kAfternoon}, drive);
        restarted.Install("retry=1");
        const ControlFile entry = restarted.AwaitLog(1);
        EXPECT_EQ(entry.status(), outcome);
        EXPECT_EQ(entry.header.priority, changed ? 7 : 0);
        EXPECT_THAT(restarted.script.calls, IsEmpty());
    }
}

// The end that the task's file missed is written with the mark later, from what that file held: so its header is not
// the one that its log entry got, which a failed write cut short and a failed delete left.
TEST(Tasks, OneMarkedLaterKeepsItsLogEntryThatWasCutShort) {
    auto pc = std::make_unique<ScriptedPc>();
    pc->Install("retry=1");
    int taskWrites = 0, logWrites = 0, logDeletes = 0;
    bool stopped = false;
    // The order is: the write that ends the task is refused; the log entry gets its header, but
    // its second write and then its deletion are refused; the second write to the task's file
    // brings the mark. The next creation of the log entry stops everything.
    pc->dos.files.fault = [&](FileCall call, std::string_view path) {
        const bool called = !pc->script.calls.empty();
        const bool task = path.ends_with("\\1.TSK") && called;
        const bool log = path.ends_with("\\1.LOG") && called;
        if (call == FileCall::Write && task) ++taskWrites;
        // Once the mark is on disk, the next try at the log entry meets a stop.
        stopped = stopped || (call == FileCall::Create && log && taskWrites >= 2);
        const bool refused = stopped || (call == FileCall::Write && task && taskWrites == 1) ||
                             (call == FileCall::Write && log && ++logWrites == 2) ||
                             (call == FileCall::Delete && log && ++logDeletes == 1);
        return refused ? dos::Error::AccessDenied : dos::Error::None;
    };
    pc->Submit(Memo(*pc));
    ASSERT_TRUE(pc->RunUntil([&] { return stopped; }));
    ASSERT_THAT(pc->script.calls, testing::SizeIs(1));
    // Exactly a header's length proves that the cut-short entry is still there, without its
    // record. The restarted driver has to complete it to the one record expected below.
    ASSERT_EQ(pc->drive.Read(FaxPc::InQueue("1.LOG")).size(), kControlHeaderSize);
    ASSERT_EQ(pc->drive.Read(FaxPc::InQueue("1.TSK"))[123], 1);

    const std::shared_ptr<ScratchDirectory> drive = pc->sharedDrive;
    pc.reset();
    ScriptedPc restarted({.switchedOnAt = kAfternoon}, drive);
    restarted.Install("retry=1");
    const ControlFile entry = restarted.AwaitLog(1);
    EXPECT_EQ(entry.status(), Status::Ok);
    EXPECT_EQ(entry.records.size(), 1);
    EXPECT_THAT(restarted.script.calls, IsEmpty());
}

TEST(Tasks, OneThatWaitsForItsLogEntryCanBeDeleted) {
    ScriptedPc pc;
    pc.Install();
    const std::string log = FaxPc::InQueue("1.LOG");
    pc.Submit(Memo(pc));
    pc.drive.MakeDirectory(log);
    pc.RunTicks(600);
    EXPECT_EQ(pc.CasResult(CasFunction::GetEventDate, {.bx = 1, .dx = 0}), 0);
    EXPECT_EQ(pc.CasResult(CasFunction::DeleteFile, {.bx = 1, .dx = 0}), 0);
    pc.drive.Remove(log);
    // This is longer than the 30 second hold-off, so a driver that still remembered the task would
    // write its log entry now that the way is free.
    pc.RunTicks(600);

    EXPECT_THAT(pc.QueueDirectory(), ElementsAre("TRANS.LST"));
    EXPECT_THAT(pc.Slots(QueueType::Task), IsEmpty());
    EXPECT_EQ(pc.EntryCount(QueueType::Task) + pc.EntryCount(QueueType::Log), 0);
    EXPECT_TRUE(pc.drive.Has("MEMO.TXT"));
    EXPECT_EQ(pc.script.calls.size(), 1);
}

TEST(Tasks, ALogThatWillNotOpenIsNotEmptied) {
    ScriptedPc pc;
    pc.Install();
    // The fault starts after the installation, which has already written the first line. That line
    // must survive: a log that cannot be opened must not be created anew over the old one.
    pc.FailFrom(FileCall::Open, "TRANS.LST");
    pc.Complete(Memo(pc));
    EXPECT_THAT(pc.Transactions(), ElementsAre(testing::StartsWith("Scripted Reboot")));
}

}  // namespace
}  // namespace driver
