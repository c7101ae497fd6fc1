/*
 * Exercises the event queues on a scripted PC: tests lay control files in the queue directory, or
 * submit and receive events, then compare the driver's answers to CAS calls with the files on the
 * drive. Order matters, because files put down before the installation go through the rebuild,
 * while files written later are met when a slot is taken. File errors come through one fault hook,
 * so a new fault replaces the one before it. Queues repeats its tests under several switch
 * strings, and Leftover under several ways in which files stay behind without a queue entry.
 */
#include <map>

#include "driver/core/queue/end_mark.h"
#include "tests/driver/core/core_test.h"

namespace driver {
namespace {

// The queue number goes into DX and the search order into its high byte, so kNewestFirst by
// itself, 0x0100, searches queue 0, the tasks, from the newest.
constexpr uint16_t kTask = 0, kReceive = 1, kLog = 2, kNewestFirst = 0x0100;

// Every store must behave alike.
class Queues : public testing::TestWithParam<const char*> {
protected:
    void Install() { pc.Install("queuesize=1100", GetParam()); }

    void Put(std::string_view name, const ControlFile& file) { pc.drive.Write(FaxPc::InQueue(name), file.ToBytes()); }

    // Returns the slots in the order found. FindNext is given nothing but DX, so the driver itself
    // has to remember the status or user words that the first call asked for.
    std::vector<int> Walk(CasFunction first, pc::Registers registers) {
        std::vector<int> slots;
        for (auto found = pc.Cas(first, registers); found.ax == 0;
             found = pc.Cas(CasFunction::FindNext, {.dx = registers.dx})) {
            slots.push_back(found.bx);
        }
        return slots;
    }

    ScriptedPc pc{{.switchedOnAt = kAfternoon, .emsPages = 4}};
};

INSTANTIATE_TEST_SUITE_P(Stores, Queues, testing::Values("/L", "/L/NOE", "/L/NOE/NOC"));

TEST_P(Queues, AreRebuiltFromTheDirectory) {
    ControlFile failed = LaterMemo(pc, 3);
    failed.header.status = Status::Busy;
    failed.header.logUserByte = 9;
    // Of these, 7.log, 8.LOG, 8.RCV and 1050.TSK get entries, whatever the case of the name. ABC
    // is no number, 1100 lies one past the last slot that queuesize=1100 allows, and 65537 would
    // turn into slot 1 if it were cut to 16 bits.
    for (const char* name : {"1050.TSK", "7.log", "8.LOG", "8.RCV", "ABC.RCV", "1100.TSK", "65537.TSK"})
        Put(name, failed);
    // Five bytes cannot hold a control file's header, and a directory is no control file, so slots
    // 9 and 10 must appear in no queue.
    pc.drive.Write("FAX/QUEUE/9.TSK", "short");
    pc.drive.MakeDirectory("FAX/QUEUE/10.TSK");
    // A polling task and its reception, broken off.
    Put("11.TSK", Memo(pc));
    Put("11.RCV", failed);
    // A task that ended, but whose file could not be deleted then.
    Put("12.TSK", Memo(pc));
    Put("12.LOG", failed);
    // A task that came after a reception which broke off in its slot: the reception stays, its log entry goes.
    ControlFile reception = failed;
    // The event type in the .LOG tells this case from slot 12: there the entry is a task's and the
    // .TSK goes, here it is a reception's and the .TSK stays to be sent.
    reception.header.eventType = EventType::Received;
    Put("13.LOG", reception);
    Put("13.RCV", reception);
    Put("13.TSK", LaterMemo(pc, 3));
    // Tasks that the driver ended, but whose log entries could not be written then, or were cut short by a stop.
    const auto ended = [&](uint16_t slot) {
        ControlFile task = ControlFile::Parse(failed.ToBytes());
        MarkEnded(task.header, slot);
        return task;
    };
    Put("14.TSK", ended(14));
    Put("15.TSK", ended(15));
    pc.drive.Write(FaxPc::InQueue("15.LOG"), ByteView(failed.ToBytes()).first(kControlHeaderSize));
    // A task whose log entry a stop cut short before the mark that it had ended reached its file.
    ControlFile taken = LaterMemo(pc, 3);
    taken.header.status = Status::Taken;
    Put("17.TSK", taken);
    pc.drive.Write(FaxPc::InQueue("17.LOG"), ByteView(failed.ToBytes()).first(kControlHeaderSize));
    // Its task file cannot be opened for the moment: it stays for the next installation.
    Put("16.TSK", ended(16));
    Put("16.LOG", failed);
    // The fault has to be in place before Install, since the rebuild is what opens the file, and
    // it is lifted right afterwards so that it bears on the rebuild alone.
    pc.FailFrom(dos::FileCall::Open, "16.TSK");
    Install();
    pc.dos.files.fault = nullptr;
    EXPECT_TRUE(pc.drive.Has(FaxPc::InQueue("16.TSK")));

    // Slot 11 is sent here and moves from the tasks to the log, so the lists below hold only after
    // this wait.
    EXPECT_EQ(pc.AwaitLog(11).status(), Status::Ok);
    // Their log entries are the tasks as they ended, written whole.
    for (const uint16_t slot : {14, 15}) {
        EXPECT_EQ(pc.AwaitLog(slot).ToBytes(), failed.ToBytes()) << slot;
        EXPECT_FALSE(pc.drive.Has(FaxPc::InQueue(std::to_string(slot) + ".TSK"))) << slot;
    }
    // The entry is put together from two files: its Busy status can only be the cut .LOG's, as the
    // task has Status::Taken, while the records are missing there and come from 17.TSK.
    EXPECT_EQ(pc.drive.Read(FaxPc::InQueue("17.LOG")), failed.ToBytes());
    EXPECT_FALSE(pc.drive.Has(FaxPc::InQueue("17.TSK")));
    // Slot 11 alone is dialled: 12 and 14 to 17 have already ended, and 13 and 1050 wait for their
    // later day.
    EXPECT_THAT(pc.script.calls, testing::SizeIs(1));
    EXPECT_THAT(pc.Slots(QueueType::Task), ElementsAre(13, 1050));
    // Slot 11 comes first although 7 and 8 are lower, so this is not slot order; the others share
    // one LaterMemo time and follow by slot number.
    EXPECT_THAT(pc.Slots(QueueType::Log), ElementsAre(11, 7, 8, 12, 14, 15, 16, 17));
    EXPECT_FALSE(pc.drive.Has(FaxPc::InQueue("12.TSK")));
    EXPECT_THAT(pc.Slots(QueueType::Receive), ElementsAre(11, 8, 13));
    EXPECT_EQ(pc.EntryCount(QueueType::Task), 2);
    EXPECT_EQ(pc.Cas(CasFunction::GetQueueStatus, {.dx = kReceive}).cx, 3);
    EXPECT_EQ(pc.QueueFile("13.TSK").status(), Status::Pending);
    // 1050.TSK was put down as Busy but without the mark of an ended task, so it is set back to
    // wait for its time.
    EXPECT_EQ(pc.QueueFile("1050.TSK").status(), Status::Pending);
    // The first Busy entry is slot 7, as slot 11 ended with Status::Ok. CX returns the status
    // word, and 0x0900 carries logUserByte, 9, in its high byte.
    const pc::Registers found = pc.Cas(CasFunction::FindFirst, {.cx = StatusWord(Status::Busy), .dx = kLog});
    EXPECT_EQ(std::tuple(found.bx, found.cx, found.dx), std::tuple(7, 0xFBF4, 0x0900));
}

// Another program's task file, with status 0, is sent whatever its reserved fields hold, and so is a task file that the
// driver marked as ended in one slot when it lies in another.
TEST(Queue, ATaskFileFromElsewhereIsNeverTakenAsEnded) {
    std::vector<ReservedFill> fills = ReservedFills();
    fills.push_back({"the mark of another slot", nullptr});
    for (const auto& [name, next] : fills) {
        SCOPED_TRACE(name);
        ScriptedPc pc;
        ControlFile task = ControlFile::Parse(Memo(pc).ToBytes());
        task.header.status = Status::Ok;
        if (next) {
            FillReserved(task.header, next);
        } else {
            MarkEnded(task.header, 3);
        }
        pc.drive.Write(FaxPc::InQueue("2.TSK"), task.ToBytes());
        pc.Install();
        EXPECT_EQ(pc.AwaitLog(2).status(), Status::Ok);
        // The log's Ok proves little by itself, because the file already held that status; the one
        // call shows that the task was really sent.
        EXPECT_THAT(pc.script.calls, testing::SizeIs(1));
    }
}

// An ended task whose file could not be deleted, in a slot that a reception has taken since: the reception's entry
// stays as it is, and the task is neither sent again nor entered.
TEST(Queue, AnEndedTaskLeftBesideAReceptionLeavesItsEntryAlone) {
    for (const bool deletable : {true, false}) {
        SCOPED_TRACE(deletable ? "a task file that can be deleted" : "one that cannot");
        ScriptedPc pc;
        ControlFile task = ControlFile::Parse(LaterMemo(pc).ToBytes());
        task.header.status = Status::Busy;
        // The mark names the file's own slot, so this task counts as ended. Its Busy status
        // differs from the reception's Ok, which shows below whose entry is found.
        MarkEnded(task.header, 2);
        ControlFile reception = ControlFile::Task("", {"C:\\FAX\\QUEUE\\2.DCX"});
        reception.header.eventType = EventType::Received;
        reception.header.status = Status::Ok;
        reception.header.remoteStationId = "FAR END";
        reception.records[0].fileType = FileType::Dcx;
        const std::vector<std::pair<std::string, Bytes>> files{{"2.TSK", task.ToBytes()},
                                                               {"2.LOG", reception.ToBytes()},
                                                               {"2.RCV", reception.ToBytes()},
                                                               {"2.DCX", MakeDcx({MakePage(3, 1)})}};
        for (const auto& [name, bytes] : files) pc.drive.Write(FaxPc::InQueue(name), bytes);
        if (!deletable) pc.FailFrom(FileCall::Delete, "2.TSK");
        pc.Install();
        pc.RunTicks(546 * 3);

        EXPECT_THAT(pc.Slots(QueueType::Log), ElementsAre(2));
        EXPECT_THAT(pc.Slots(QueueType::Receive), ElementsAre(2));
        EXPECT_THAT(pc.Slots(QueueType::Task), IsEmpty());
        EXPECT_EQ(pc.EntryCount(QueueType::Log) + pc.EntryCount(QueueType::Receive), 2);
        EXPECT_EQ(pc.EntryCount(QueueType::Task), 0);
        const pc::Registers found = pc.Cas(CasFunction::FindFirst, {.cx = kCasAny, .dx = kLog});
        EXPECT_EQ(std::tuple(found.ax, found.bx, found.cx), std::tuple(0, 2, 0));
        EXPECT_EQ(pc.drive.Has(FaxPc::InQueue("2.TSK")), !deletable);
        for (size_t i = 1; i < files.size(); ++i) {
            EXPECT_EQ(pc.drive.Read(FaxPc::InQueue(files[i].first)), files[i].second) << files[i].first;
        }
        EXPECT_THAT(pc.script.calls, IsEmpty());
    }
}

// Slot 0 is no event's, and every call opens a slot's file by the one name that the slot gives it.
TEST_P(Queues, TakeOnlyTheFileThatItsSlotNames) {
    ControlFile stray = Memo(pc);
    stray.header.status = Status::Busy;
    // A stray that got an entry would be found by the search for user word 5 below.
    stray.header.userWord1 = 5;
    // If leading zeros were let pass, 07.TSK and 007.LOG would read as slot 7, but calls for that
    // slot open 7.TSK and 7.LOG, so the entry would stand for a different file.
    const std::vector<std::string> strays{"0.TSK", "ABC.TSK", "0.LOG", "00.RCV", "07.TSK", "007.LOG", "7X.RCV"};
    for (const std::string& name : strays) Put(name, stray);
    ControlFile task = LaterMemo(pc);
    task.header.status = Status::Busy;
    Put("7.TSK", task);
    Install();
    // The strays are due at once while 7.TSK waits for a later day, so a call within these ticks
    // would betray a stray taken for a task.
    pc.RunTicks(600);

    EXPECT_THAT(pc.Slots(QueueType::Task), ElementsAre(7));
    EXPECT_THAT(pc.Slots(QueueType::Log), IsEmpty());
    EXPECT_THAT(pc.Slots(QueueType::Receive), IsEmpty());
    EXPECT_EQ(pc.EntryCount(QueueType::Task), 1);
    EXPECT_EQ(pc.EntryCount(QueueType::Log) + pc.EntryCount(QueueType::Receive), 0);
    EXPECT_EQ(pc.CasResult(CasFunction::FindFirstByUserWords, {.bx = kCasAny, .cx = kCasAny, .si = 5}), -516);
    EXPECT_EQ(pc.QueueFile("7.TSK").status(), Status::Pending);
    EXPECT_THAT(pc.script.calls, IsEmpty());
    for (const std::string& name : strays) EXPECT_EQ(pc.QueueFile(name).status(), Status::Busy) << name;
}

TEST_P(Queues, AreSearchedByTimeInBothDirections) {
    Install();
    EXPECT_EQ(pc.CasResult(CasFunction::FindNext), -516);
    // Slots 1 to 4 get day 2 at 5, day 1 at 9, day 2 at 5 and day 2 at 4, which sort as 2, 4, 1,
    // 3. The tie between 1 and 3 goes by slot, and the newest-first search gives the exact
    // reverse.
    for (const auto& [day, hour] : {std::pair(2, 5), {1, 9}, {2, 5}, {2, 4}}) pc.Submit(LaterMemo(pc, day, hour));

    EXPECT_THAT(Walk(CasFunction::FindFirst, {.cx = kCasAny, .dx = kNewestFirst}), ElementsAre(3, 1, 4, 2));
    EXPECT_THAT(Walk(CasFunction::FindFirst, {.cx = 0}), IsEmpty());
    EXPECT_THAT(Walk(CasFunction::FindFirst, {.cx = 1}), ElementsAre(2, 4, 1, 3));
    // The search begins after the given slot: 2 is the oldest, and 4 is next in time.
    EXPECT_EQ(pc.Cas(CasFunction::FindFirstFromSlot, {.bx = 2, .cx = kCasAny}).bx, 4);
    pc.Submit(LaterMemo(pc, 9));
    // The ascending walk above ran out at slot 3, and the new task of day 9 is what follows there.
    // Going on from FindFirstFromSlot's 4 would give 1 instead.
    EXPECT_EQ(pc.Cas(CasFunction::FindNext).bx, 5);

    // DX 0x0107 stores user byte 7, while the later call with DX 0 reads. SI and DI are the user
    // words and come back in BX and CX. With DI 1, slot 3 drops out of the search for 5 and 0.
    for (const uint16_t slot : {1, 2, 3})
        pc.Cas(CasFunction::IndexUserData, {.bx = slot, .dx = 0x0107, .si = 5, .di = uint16_t(slot == 3)});
    EXPECT_THAT(Walk(CasFunction::FindFirstByUserWords, {.bx = kCasAny, .cx = kCasAny, .si = 5}), ElementsAre(2, 1));
    const pc::Registers user = pc.Cas(CasFunction::IndexUserData, {.bx = 3});
    EXPECT_EQ(std::tuple(user.ax, user.dl(), user.bx, user.cx), std::tuple(0, 7, 5, 1));
    EXPECT_EQ(pc.CasResult(CasFunction::IndexUserData, {.bx = 1100}), -516);
}

TEST_P(Queues, ChangingATaskChangesWhenItIsSent) {
    Install();
    pc.Submit(LaterMemo(pc));
    // 0x0E09 is 14:09 and 0x3B00 is second 59. It reads back as 0x3A00, second 58, because a DOS
    // time keeps seconds in steps of two.
    EXPECT_EQ(pc.CasResult(CasFunction::SetTaskTime, {.bx = 1, .cx = 0x0E09, .dx = 0x3B00}), 0);
    EXPECT_EQ(pc.CasResult(CasFunction::SetTaskDate, {.bx = 1, .cx = 1996, .dx = 0x0305}), 0);
    EXPECT_EQ(pc.CasResult(CasFunction::TaskPriority, {.bx = 1, .dx = 0x01C8}), 0);
    EXPECT_EQ(pc.CasResult(CasFunction::SetTaskDate, {.bx = 2}), -770);

    const pc::Registers date = pc.Cas(CasFunction::GetEventDate, {.bx = 1});
    const pc::Registers time = pc.Cas(CasFunction::GetEventTime, {.bx = 1});
    EXPECT_EQ(std::tuple(date.cx, date.dx, time.bx, time.cx, time.dx),
              std::tuple(1996, 0x0305, 0x0E09, 0x0E09, 0x3A00));
    EXPECT_EQ(pc.Cas(CasFunction::TaskPriority, {.bx = 1}).dl(), 200);
    EXPECT_EQ(pc.AwaitLog(1).header.time.minute(), 10);
}

TEST_P(Queues, DeletingSparesWhatIsInProgressOrTooYoung) {
    Install();
    // The first call never ends, so slot 1 stays in progress through the whole test.
    pc.script.callsEnd = false;
    pc.Submit(Memo(pc));
    pc.RunTicks(30);
    for (const int day : {29, 30}) pc.Submit(LaterMemo(pc, day));
    ControlFile owner = LaterMemo(pc, 1);
    // These flags make the task take its files along: OWN and LOGO are gone from the drive below,
    // while MEMO.TXT stays.
    owner.header.deleteFiles = DeleteFiles{0x83};
    owner.records[0].path = "OWN";
    owner.header.logoPath = "LOGO";
    pc.drive.Write("OWN", "x");
    pc.drive.Write("LOGO", "x");
    pc.Submit(owner);

    // Slot 1 is refused with -521 because it is in progress; slot 2 gives -770 because it holds a
    // task but no log entry.
    EXPECT_EQ(pc.CasResult(CasFunction::DeleteFile, {.bx = 1}), -521);
    EXPECT_EQ(pc.CasResult(CasFunction::DeleteFile, {.bx = 2, .dx = kLog}), -770);
    // 0x061D is 29 June, and the day itself counts: the tasks of days 1 and 29, slots 4 and 2, go,
    // while day 30 in slot 3 is too young.
    EXPECT_EQ(pc.CasResult(CasFunction::DeleteAllFilesByDate, {.bx = kTask, .cx = 2001, .dx = 0x061D}), 0);
    EXPECT_THAT(pc.Slots(QueueType::Task), ElementsAre(1, 3));
    EXPECT_THAT(pc.drive.List(), ElementsAre("FAX", "MEMO.TXT", "TEST.INI"));
    EXPECT_EQ(pc.CasResult(CasFunction::DeleteAllFiles), 0);
    EXPECT_THAT(pc.Slots(QueueType::Task), ElementsAre(1));
    EXPECT_EQ(pc.EntryCount(QueueType::Task), 1);
    EXPECT_THAT(pc.Transactions(),
                testing::IsSupersetOf(
                    {"DeleteFile QueueType=2 2.0", "DeleteAllFilesByDate QueueType=0", "DeleteAllFiles QueueType=0"}));
}

TEST(Queue, AnApplicationsExpandedMemoryIsNotDisturbed) {
    ScriptedPc pc({.emsPages = 2});
    pc.Install();
    // Plays the application through the expanded memory interrupt: function 43h allocates one page
    // and returns its handle in DX, and 44h maps that page into the frame.
    pc::Registers own{.ax = 0x4300, .bx = 1};
    pc.pc.cpu.Interrupt(0x67, own);
    own = {.ax = 0x4400, .bx = 0, .dx = own.dx};
    pc.pc.cpu.Interrupt(0x67, own);
    pc.pc.memory.At(0xD0016, 1)[0] = 42;
    // Whatever pages the driver maps while it sends, the application's page must be back
    // afterwards, or the address would show another page's byte.
    pc.Complete(Memo(pc));
    EXPECT_EQ(pc.pc.memory.At(0xD0016, 1)[0], 42);
}

TEST(Queue, ASubmitThatCannotReachTheIndexFails) {
    ScriptedPc pc;
    pc.Install("", "/NOC");
    pc.FailFrom(FileCall::Write, "CHRONO.DAT");
    EXPECT_EQ(pc.Submit(Memo(pc)), -773);
    pc.drive.Remove("FAX/QUEUE/CHRONO.DAT");
    EXPECT_EQ(pc.Submit(Memo(pc)), -516);
    // No task file may stay behind a failed submit: the next installation would queue a task that
    // its sender was told had failed.
    EXPECT_THAT(pc.QueueDirectory(), IsEmpty());
}

// Files of earlier events in slots 1 and 2 that cannot be deleted, and how they came to be left there.
struct Leftovers {
    const char* left;
    std::string ending;  ///< Of the files, after the slot number.
    bool readOnly;       ///< They cannot be created anew either, and they appear while the driver runs.
    // Null for the files that the test writes itself once the driver is installed.
    std::function<void(ScriptedPc&)> leave;
};

void PrintTo(const Leftovers& leftovers, std::ostream* out) { *out << leftovers.left; }

// On empty queues the two receptions take slots 1 and 2, where the leftovers have to lie. The file
// script brings one complete file without data, stored as 1X0.BFT and 2X0.BFT.
void ReceiveTwice(ScriptedPc& pc, StateHandler state) {
    using Kind = Received::Kind;
    const std::deque<Script::Arrival> file{
        {Kind::Boundary}, {Kind::FileName, {0}}, {Kind::Boundary}, {Kind::CallEnded}};
    for (int i = 0; i < 2; ++i) pc.Receive(state, state == TaskReceiveBft ? file : FaxArrivals({MakePage(1, 1)}));
}

void DeleteQueue(ScriptedPc& pc, uint16_t queue) { pc.Cas(CasFunction::DeleteAllFiles, {.dx = queue}); }

void DeleteBothEntries(ScriptedPc& pc, uint16_t queue) {
    for (const uint16_t slot : {1, 2}) pc.Cas(CasFunction::DeleteFile, {.bx = slot, .dx = queue});
}

class Leftover : public testing::TestWithParam<Leftovers> {};

// A leave function runs with the fault already in force, so the driver drops the entries but their
// files stay. It must end with empty queues, which is why the cases with receptions delete both
// the log and the receive entries.
INSTANTIATE_TEST_SUITE_P(Kinds, Leftover,
                         testing::Values(Leftovers{"TaskFiles", ".TSK", true, nullptr},
                                         Leftovers{"ReceivedEvents", ".RCV", true, nullptr},
                                         Leftovers{"LogEntries", ".LOG", true, nullptr},
                                         Leftovers{"Faxes", ".DCX", true, nullptr},
                                         Leftovers{"ReceivedFilesFromBeforeTheInstallation", "X0.BFT", true,
                                                   [](ScriptedPc& pc) {
                                                       // These files have to be there before an
                                                       // installation, so the driver is taken out with /U
                                                       // and put in again, and the line's fineReceived is
                                                       // set once more.
                                                       for (const char* name : {"1X0.BFT", "2X0.BFT"})
                                                           pc.drive.Write(FaxPc::InQueue(name), "left");
                                                       pc.Run("/U");
                                                       ASSERT_EQ(pc.Run("/L"), 0);
                                                       pc.Line().fineReceived = true;
                                                   }},
                                         Leftovers{"TasksDeletedWithTheirQueue", ".TSK", false,
                                                   [](ScriptedPc& pc) {
                                                       for (int i = 0; i < 2; ++i) pc.Submit(LaterMemo(pc));
                                                       DeleteQueue(pc, kTask);
                                                   }},
                                         Leftovers{"LogsOfFaxesDeletedWithTheirQueue", ".LOG", false,
                                                   [](ScriptedPc& pc) {
                                                       ReceiveTwice(pc, TaskReceiveDcx);
                                                       DeleteQueue(pc, kLog);
                                                       DeleteBothEntries(pc, kReceive);
                                                   }},
                                         Leftovers{"FaxesOfDeletedEntries", ".DCX", false,
                                                   [](ScriptedPc& pc) {
                                                       ReceiveTwice(pc, TaskReceiveDcx);
                                                       DeleteBothEntries(pc, kLog);
                                                       DeleteBothEntries(pc, kReceive);
                                                   }},
                                         Leftovers{"ReceivedFilesOfDeletedQueues", "X0.BFT", false,
                                                   [](ScriptedPc& pc) {
                                                       ReceiveTwice(pc, TaskReceiveBft);
                                                       DeleteQueue(pc, kLog);
                                                       DeleteQueue(pc, kReceive);
                                                   }},
                                         Leftovers{"EndedTasksWhoseLogEntriesWereDeleted", ".TSK", false,
                                                   [](ScriptedPc& pc) {
                                                       for (int i = 0; i < 2; ++i) pc.Complete(Memo(pc));
                                                       DeleteBothEntries(pc, kLog);
                                                   }}),
                         [](const auto& kind) { return std::string(kind.param.left); });

// A new event never joins such files, and the queue goes on in the other slots.
TEST_P(Leftover, KeepsItsSlotFromEveryNewEvent) {
    const Leftovers& kind = GetParam();
    ScriptedPc pc;
    pc.Install();
    pc.Line().fineReceived = true;
    const std::vector<std::string> leftovers{"1" + kind.ending, "2" + kind.ending};
    // The fault bears on a leftover only once it lies on the drive; otherwise leave could not
    // create the files that it is to leave behind. Where readOnly is false, creating stays
    // possible, so a driver that reused the slot would overwrite the file, and the comparison at
    // the end would show it.
    pc.dos.files.fault = [&](FileCall call, std::string_view path) {
        const std::string name(path.substr(path.rfind('\\') + 1));
        const bool leftover = std::ranges::count(leftovers, name) != 0 && pc.drive.Has(FaxPc::InQueue(name));
        const bool refused = call == FileCall::Delete || (kind.readOnly && call == FileCall::Create);
        return leftover && refused ? dos::Error::AccessDenied : dos::Error::None;
    };
    if (kind.leave) {
        kind.leave(pc);
    } else {
        for (const std::string& name : leftovers) pc.drive.Write(FaxPc::InQueue(name), Memo(pc).ToBytes());
    }
    std::map<std::string, Bytes> contents;
    for (const std::string& name : leftovers) contents[name] = pc.drive.Read(FaxPc::InQueue(name));
    // No entry holds slots 1 and 2, so nothing but the files can keep new events out of them.
    for (const QueueType queue : {QueueType::Task, QueueType::Receive, QueueType::Log})
        ASSERT_THAT(pc.Slots(queue), IsEmpty());

    const std::vector<Page> pages{MakePage(9, 2)};
    pc.Receive(TaskReceiveDcx, FaxArrivals(pages));
    EXPECT_THAT(pc.Slots(QueueType::Receive), ElementsAre(3));
    EXPECT_EQ(pc.EntryCount(QueueType::Receive), 1);
    const int16_t slot = pc.Submit(Memo(pc));
    EXPECT_EQ(slot, 4);
    EXPECT_EQ(pc.AwaitLog(slot).status(), Status::Ok);
    EXPECT_EQ(ReadDcx(pc.drive.Read(FaxPc::InQueue("3.DCX"))), pages);
    EXPECT_EQ(pc.QueueFile("3.RCV").status(), Status::Ok);
    for (const auto& [name, bytes] : contents) EXPECT_EQ(pc.drive.Read(FaxPc::InQueue(name)), bytes) << name;
}

// A free slot counts only once its leftovers have gone; the lines' work files, which may lie beside them, stay.
TEST(Queue, IsFullWhenEveryFreeSlotHoldsWhatCannotBeDeleted) {
    ScriptedPc pc;
    // Received files are looked for where the driver may have left some: here, where a rebuild found them.
    pc.drive.Write(FaxPc::InQueue("3X7.BFT"), "left");
    // A queuesize of 4 gives slots 1 to 3. The task takes 1, 2.LOG blocks 2 and 3X7.BFT blocks 3,
    // so the next submit finds no slot.
    pc.Install("queuesize=4");
    pc.Submit(LaterMemo(pc));
    for (const char* name : {"2.LOG", "2.WRK", "3.WRK"}) pc.drive.Write(FaxPc::InQueue(name), "left");
    pc.dos.files.fault = [](FileCall call, std::string_view path) {
        const bool refused = call == FileCall::Delete && (path.ends_with("\\2.LOG") || path.ends_with("\\3X7.BFT"));
        return refused ? dos::Error::AccessDenied : dos::Error::None;
    };
    SingleFileRequest request{.coverFlag = CoverFlag::None};
    request.path = "MEMO.TXT";
    request.phoneNumber = "123";
    Bytes single(BytesOf(request).begin(), BytesOf(request).end());

    EXPECT_EQ(pc.Submit(LaterMemo(pc)), -516);
    EXPECT_EQ(pc.CasResult(CasFunction::SubmitSingleFile, {.buffer = single}), -516);
    pc.Receive(TaskReceiveDcx, FaxArrivals({MakePage(1, 1)}));
    EXPECT_THAT(pc.Transactions().back(), testing::StartsWith("0 TaskReceiveDcx  abort=1"));
    EXPECT_EQ(pc.EntryCount(QueueType::Task) + pc.EntryCount(QueueType::Receive), 1);

    // A search for received files that fails may have missed some, in the slot where some were left.
    pc.FailFrom(FileCall::Find, "QUEUE\\");
    // The new fault has replaced the one that refused deletions, so 2.LOG can go and slot 2 is
    // free. Slot 3 stays closed while the search that would find 3X7.BFT fails.
    EXPECT_EQ(pc.Submit(LaterMemo(pc)), 2);
    EXPECT_EQ(pc.CasResult(CasFunction::SubmitSingleFile, {.buffer = single}), -516);
    pc.dos.files.fault = nullptr;
    EXPECT_EQ(pc.CasResult(CasFunction::SubmitSingleFile, {.buffer = single}), 3);
    EXPECT_THAT(pc.QueueDirectory(), ElementsAre("1.TSK", "2.TSK", "2.WRK", "3.TSK", "3.WRK", "TRANS.LST"));
}

TEST(Queue, AReceivedFileCanBeNamedOpenedMovedAndDeleted) {
    ScriptedPc pc;
    pc.Install("", "");
    for (int i = 0; i < 3; ++i) pc.Receive(TaskReceiveDcx, FaxArrivals({MakePage(1, 1)}));

    // Filled with 0xEE, the buffer has no zero of its own, so the end of the text has to be
    // written by the driver.
    Bytes path(80, 0xEE);
    EXPECT_EQ(pc.CasResult(CasFunction::GetQueueFileName, {.bx = 1, .cx = 1, .dx = kLog, .buffer = path}), 0);
    EXPECT_EQ(TextUpToNul(path), "c:\\fax\\QUEUE\\1.LOG");
    EXPECT_EQ(pc.CasResult(CasFunction::GetQueueFileName, {.bx = 1, .cx = 1, .dx = kReceive, .buffer = path}), 0);
    EXPECT_EQ(TextUpToNul(path), "c:\\fax\\QUEUE\\1.DCX");
    EXPECT_EQ(pc.CasResult(CasFunction::OpenQueueFile, {.bx = 1, .cx = 2, .dx = kReceive}), -806);
    const dos::Handle handle = pc.Cas(CasFunction::OpenQueueFile, {.bx = 1, .cx = 1, .dx = kReceive}).bx;
    // A DCX file starts with the number 987654321, so the handle is open on the fax and stands at
    // its start.
    Le<uint32_t> magic;
    EXPECT_EQ(pc.dos.files.Read(handle, WritableBytesOf(magic)), 4);
    EXPECT_EQ(magic, 987654321);

    const auto move = [&](uint16_t file, std::string_view to) {
        Bytes target = BytesFrom(to);
        return pc.CasResult(CasFunction::MoveReceivedFile, {.bx = 1, .cx = file, .buffer = target});
    };
    // Number 0 names no received file, D: is another drive, and TEST.INI already exists. None of
    // these refusals may change the record's file status.
    EXPECT_EQ(move(0, "IN.DCX"), -522);
    EXPECT_EQ(move(1, "D:\\IN.DCX"), -785);
    EXPECT_EQ(move(1, "TEST.INI"), -773);
    EXPECT_EQ(pc.QueueFile("1.RCV").records[0].fileStatus, FileStatus::Untouched);
    EXPECT_EQ(move(1, "in.dcx"), 0);
    EXPECT_EQ(pc.QueueFile("1.RCV").records[0].fileStatus, FileStatus::Moved);
    EXPECT_TRUE(pc.drive.Has("IN.DCX"));

    // With CX 1 the received file goes but the event keeps its entries, so a second try finds no
    // file. With CX 0 the entry itself goes, and the fax only with the receive entry, not with the
    // log's.
    EXPECT_EQ(pc.CasResult(CasFunction::DeleteFile, {.bx = 2, .cx = 1, .dx = kReceive}), 0);
    EXPECT_EQ(pc.CasResult(CasFunction::DeleteFile, {.bx = 2, .cx = 1, .dx = kReceive}), -770);
    EXPECT_EQ(pc.CasResult(CasFunction::DeleteFile, {.bx = 3, .dx = kLog}), 0);
    EXPECT_TRUE(pc.drive.Has("FAX/QUEUE/3.DCX"));
    EXPECT_EQ(pc.CasResult(CasFunction::DeleteFile, {.bx = 3, .dx = kReceive}), 0);
    EXPECT_THAT(pc.QueueDirectory(), ElementsAre("1.LOG", "1.RCV", "2.LOG", "2.RCV"));
    EXPECT_EQ(pc.EntryCount(QueueType::Receive), 2);
    EXPECT_EQ(pc.Submit(LaterMemo(pc)), 3);
}

}  // namespace
}  // namespace driver
