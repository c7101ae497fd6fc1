/*
 * Feeds scripted arrivals to the driver's reception handlers and checks the slots, files and
 * transaction lines that result. A boundary closes one page or file and opens the next, and
 * CallEnded closes the call; when the arrivals run out without it, the driver waits a minute and
 * ends with -647. A fax becomes one .DCX and sent files become numbered .BFT files, while the
 * event itself is written as a .RCV and copied to a .LOG. A fault set for file calls stays in
 * force until it is replaced or cleared.
 */
#include "tests/driver/core/core_test.h"

namespace driver {
namespace {

using Kind = Received::Kind;
using namespace std::string_view_literals;

const Bytes kWhiteRow{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xDB, 0xFF};

// Two files arrive complete: "one two", whose second name is to be ignored, and one without data
// whose name fills 512 bytes with no zero. CUT.OFF has no boundary behind it and must get no
// record. The sv suffix keeps the zero at the end of a name, which a plain C string would lose.
std::deque<Script::Arrival> FileArrivals() {
    return {{Kind::Boundary},
            {Kind::FileName, BytesFrom("..\\A.TXT\0"sv)},
            {Kind::FileData, BytesFrom("one ")},
            {Kind::FileName, BytesFrom("IGNORED\0"sv)},
            {Kind::FileData, BytesFrom("two")},
            {Kind::Boundary},
            {Kind::FileName, Bytes(512, 'n')},
            {Kind::Boundary},
            {Kind::FileName, BytesFrom("CUT.OFF\0"sv)},
            {Kind::CallEnded}};
}

class Receiving : public testing::Test {
protected:
    // With fineReceived a stored page equals the page sent; without it each row is stored twice.
    void SetUp() override {
        pc.Install();
        pc.Line().fineReceived = true;
    }

    std::vector<Page> Pages() { return ReadDcx(pc.drive.Read("FAX/QUEUE/1.DCX")); }

    // Compares the count that the driver reports with a walk through the same queue, and makes
    // sure that no file was left open.
    void ExpectEntries(int tasks, int received, int logs) {
        for (const auto& [queue, count] : {std::pair(QueueType::Task, tasks), std::pair(QueueType::Receive, received),
                                           std::pair(QueueType::Log, logs)}) {
            EXPECT_EQ(pc.EntryCount(queue), count);
            EXPECT_EQ(pc.Slots(queue).size(), count);
        }
        EXPECT_EQ(pc.dos.files.OpenHandles(), 0);
    }

    // The script has to be set before Complete, which runs the whole call and returns the log
    // entry.
    ControlFile Poll(StateHandler reception, std::deque<Script::Arrival> arrivals) {
        ControlFile task = ControlFile::Task("123", {});
        task.header.eventType = EventType::PolledReceive;
        pc.script.polledReception = reception;
        pc.script.arrivals = std::move(arrivals);
        return pc.Complete(task);
    }

    ScriptedPc pc;
};

TEST_F(Receiving, AFaxBecomesADcxInTheReceiveAndLogQueues) {
    const std::vector<Page> pages{MakePage(30, 1), MakePage(7, 2)};
    auto arrivals = FaxArrivals(pages);
    // A boundary in front of the first page must not yield an empty page.
    arrivals.push_front({Kind::Boundary});
    pc.Receive(TaskReceiveDcx, arrivals);

    EXPECT_EQ(Pages(), pages);
    const Bytes dcx = pc.drive.Read("FAX/QUEUE/1.DCX");
    // The first page follows the magic number and 1024 offsets: 4 + 4 * 1024 = 4100. In its PCX
    // header 0xBF, 6 is 1727, the last column of 1728, and 29 is the last of 30 rows; the
    // resolution is 204 by 198.
    EXPECT_THAT(Bytes(&dcx[4100], &dcx[4116]), ElementsAre(10, 2, 1, 1, 0, 0, 0, 0, 0xBF, 6, 29, 0, 204, 0, 198, 0));
    const ControlFile event = pc.QueueFile("1.RCV");
    EXPECT_EQ(event.header.eventType, EventType::Received);
    EXPECT_EQ(event.status(), Status::Ok);
    EXPECT_EQ(event.records.at(0).fileType, FileType::Dcx);
    EXPECT_EQ(event.records.at(0).path.view(), "c:\\fax\\QUEUE\\1.DCX");
    EXPECT_EQ(pc.drive.Read("FAX/QUEUE/1.LOG"), pc.drive.Read("FAX/QUEUE/1.RCV"));
    EXPECT_THAT(pc.Transactions(),
                ElementsAre(testing::_, "0 TaskReceiveDcx ", "0 TaskReceiveDcxPage 0000 0 0 0000  1.0.1.1"));
    ExpectEntries(0, 1, 1);
}

TEST_F(Receiving, NormalResolutionIsDoubledAndSilenceKeepsThePages) {
    pc.Line().fineReceived = false;
    const Page page = MakePage(2, 1);
    const pc::Time start = pc.now();
    // The false leaves out the call's end, so silence ends the call after a minute, with the two
    // rows stored as four.
    pc.Receive(TaskReceiveDcx, FaxArrivals({page}, false));

    EXPECT_THAT(Pages(), ElementsAre(Page{page[0], page[0], page[1], page[1]}));
    EXPECT_EQ(Code(pc.QueueFile("1.RCV").status()), -647);
    EXPECT_NEAR((pc.now() - start) / 1.0s, 60, 1);
}

TEST_F(Receiving, ACallWithoutAPageLeavesNothing) {
    pc.Receive(TaskReceiveDcx, FaxArrivals({{}}));
    EXPECT_THAT(pc.QueueDirectory(), ElementsAre("TRANS.LST"));
    EXPECT_EQ(pc.Submit(LaterMemo(pc)), 1);
}

TEST_F(Receiving, EmptyRunsAndEndlessPagesStayWithinTheFormat) {
    // 0xC0 is a PCX run of length zero, so these blocks must add nothing to a row. After them come
    // 1025 blocks of 64 rows, 65600 in all: 65535 fill the first page, and the other 65 go to a
    // second.
    std::deque<Script::Arrival> arrivals(4, {Kind::PageData, Bytes(512, 0xC0)});
    Bytes rows;
    for (int i = 0; i < 64; ++i) Append(rows, kWhiteRow);
    arrivals.insert(arrivals.end(), 1025, {Kind::PageData, rows});
    arrivals.push_back({Kind::CallEnded});
    pc.Receive(TaskReceiveDcx, arrivals);
    EXPECT_THAT(Pages(), ElementsAre(testing::SizeIs(65535), testing::SizeIs(65)));
}

TEST_F(Receiving, PagesBeyondTheTableAreDroppedAndReported) {
    pc.Receive(TaskReceiveDcx, FaxArrivals(std::vector(1025, Page(1))));
    // A DCX table has 1024 places and the last must stay zero to end the list, so 1023 of the 1025
    // pages are kept.
    EXPECT_EQ(Pages().size(), 1023);
    EXPECT_EQ(Code(pc.QueueFile("1.RCV").status()), -642);
}

TEST_F(Receiving, AFileErrorAbortsWithItsStage) {
    // The number spared is how many matching calls succeed first, which moves the fault to a later
    // stage: the first write to the .DCX fails in TaskReceiveDcx at abort=4, the one after four
    // good writes in TaskReceiveDcxPage at abort=2.
    const struct {
        FileCall call;
        const char* file;
        int spared;
        std::string logged;
    } cases[] = {
        {FileCall::Create, ".DCX", 0, "TaskReceiveDcx  abort=2"},
        {FileCall::Create, ".RCV", 0, "TaskReceiveDcx  abort=2"},
        {FileCall::Write, ".RCV", 0, "TaskReceiveDcx  abort=3"},
        {FileCall::Write, ".DCX", 0, "TaskReceiveDcx  abort=4"},
        {FileCall::Seek, ".DCX", 0, "TaskReceiveDcxPage  abort=1"},
        {FileCall::Write, ".DCX", 4, "TaskReceiveDcxPage  abort=2"},
        {FileCall::Open, ".RCV", 0, "TaskReceiveDcxPage  abort=3"},
        {FileCall::Write, ".RCV", 2, "TaskReceiveDcxPage  abort=3"},
        {FileCall::Create, ".LOG", 0, "TaskReceiveDcxPage  abort=4"},
        {FileCall::Write, ".LOG", 0, "TaskReceiveDcxPage  abort=4"},
    };
    for (const auto& [call, file, spared, logged] : cases) {
        pc.FailFrom(call, file, spared);
        pc.Receive(TaskReceiveDcx, FaxArrivals({MakePage(5, 1)}));
        // FCFB is -773 as a 16-bit word: 0x10000 - 773 = 0xFCFB.
        EXPECT_EQ(pc.Transactions().back(), "0 " + logged + " FCFB");
        ExpectEntries(0, 0, 0);
        // With its slot given up, nothing of the event may stay to be taken for a fax at the next installation.
        EXPECT_THAT(pc.QueueDirectory(), ElementsAre("TRANS.LST")) << logged;
    }
    EXPECT_EQ(pc.Submit(LaterMemo(pc)), 1);
}

// Once the call has ended, every page is whole on disk and the sender has been told so: the end is written again while
// the disk recovers, and given up only after a minute.
TEST_F(Receiving, ACallsEndThatTheDiskRefusesForAMomentIsWrittenAgain) {
    const struct {
        FileCall call;
        const char* file;
        bool files;
    } cases[] = {
        {FileCall::Seek, ".DCX", false},  {FileCall::Write, ".DCX", false},  {FileCall::Open, ".RCV", false},
        {FileCall::Write, ".RCV", false}, {FileCall::Create, ".LOG", false}, {FileCall::Write, ".LOG", false},
        {FileCall::Create, ".LOG", true},
    };
    const std::vector<Page> pages{MakePage(12, 3)};
    int events = 0;
    for (const auto& [call, file, files] : cases) {
        SCOPED_TRACE(std::string(file) + (files ? " of files" : ""));
        // The arrivals are empty once the call's end has been taken, so earlier file calls pass.
        // The countdown stands last in the condition and drops only for matching calls: five are
        // refused and the sixth succeeds.
        pc.dos.files.fault = [this, call = call, file = file, refusals = 5](FileCall made,
                                                                            std::string_view path) mutable {
            const bool refused = pc.script.arrivals.empty() && made == call && path.ends_with(file) && refusals-- > 0;
            return refused ? dos::Error::AccessDenied : dos::Error::None;
        };
        pc.Receive(files ? TaskReceiveBft : TaskReceiveDcx, files ? FileArrivals() : FaxArrivals(pages));
        pc.dos.files.fault = nullptr;
        const std::string slot = std::to_string(++events);
        const ControlFile event = pc.QueueFile(slot + ".RCV");
        EXPECT_EQ(event.status(), Status::Ok);
        if (files) {
            EXPECT_EQ(event.records.size(), 2);
        } else {
            EXPECT_EQ(ReadDcx(pc.drive.Read("FAX/QUEUE/" + slot + ".DCX")), pages);
        }
        EXPECT_EQ(pc.drive.Read("FAX/QUEUE/" + slot + ".LOG"), pc.drive.Read("FAX/QUEUE/" + slot + ".RCV"));
        ExpectEntries(0, events, events);
    }
}

TEST_F(Receiving, EachCompleteFileGetsARecordWithItsName) {
    pc.Receive(TaskReceiveBft, FileArrivals());

    const ControlFile event = pc.QueueFile("1.RCV");
    EXPECT_EQ(event.header.transferType, TransferType::BinaryFile);
    ASSERT_EQ(event.records.size(), 2);
    // The sender's name is only kept behind the zero that ends the driver's own path and has no
    // part in naming the file. 20 characters, a zero, 8 characters and a zero make 30.
    EXPECT_EQ(AsText(BytesOf(event.records[0].path)).substr(0, 30),
              std::string("c:\\fax\\QUEUE\\1X0.BFT\0..\\A.TXT\0", 30));
    EXPECT_EQ(event.records[0].fileSize, 7);
    EXPECT_EQ(pc.drive.ReadText("FAX/QUEUE/1X0.BFT"), "one two");
    // The name of 512 letters is cut to fit the field and still ends with a zero.
    EXPECT_THAT(AsText(BytesOf(event.records[1].path)), EndsWith(std::string("nn\0", 3)));
    EXPECT_EQ(pc.drive.Read("FAX/QUEUE/1.LOG"), pc.drive.Read("FAX/QUEUE/1.RCV"));
    EXPECT_EQ(pc.Transactions().back(), "0 TaskReceiveBftFile 0000 0 0 0000 ");
    ExpectEntries(0, 1, 1);

    pc.FailFrom(FileCall::Write, ".LOG");
    pc.Receive(TaskReceiveBft, FileArrivals());
    ExpectEntries(0, 1, 1);
    // Of the second call, that gave up, nothing stays.
    EXPECT_THAT(pc.QueueDirectory(),
                testing::UnorderedElementsAre("1.LOG", "1.RCV", "1X0.BFT", "1X1.BFT", "TRANS.LST"));
}

// However the call ends before a file's completion, that file has no record, and nothing is left of it: its sender
// sends it again.
TEST_F(Receiving, AFileThatBrokeOffIsDeletedAtTheCallsEnd) {
    for (const bool dropped : {true, false}) {
        SCOPED_TRACE(dropped);
        std::deque<Script::Arrival> arrivals = FileArrivals();
        // Takes the call's end away so that CUT.OFF still gets data; one of the two cases puts it
        // back.
        arrivals.pop_back();
        arrivals.push_back({Kind::FileData, BytesFrom("cut")});
        // Or nothing more comes, and the call ends after a minute.
        if (dropped) arrivals.push_back({Kind::CallEnded});
        const size_t events = pc.Slots(QueueType::Receive).size();
        pc.Receive(TaskReceiveBft, arrivals);
        const std::string slot = std::to_string(events + 1);
        const ControlFile event = pc.QueueFile(slot + ".RCV");
        EXPECT_EQ(Code(event.status()), dropped ? 0 : -647);
        EXPECT_EQ(event.records.size(), 2);
        EXPECT_FALSE(pc.drive.Has(FaxPc::InQueue(slot + "X2.BFT")));
        EXPECT_TRUE(pc.drive.Has(FaxPc::InQueue(slot + "X1.BFT")));
    }
}

// The copy into the .LOG ends where the .RCV can no longer be read, and what came in stays received.
TEST_F(Receiving, AFinalCopyThatCannotReadOnEndsThere) {
    for (const int spared : {0, 1}) {
        pc.FailFrom(FileCall::Read, ".RCV", spared);
        pc.Receive(TaskReceiveBft, FileArrivals());
        pc.dos.files.fault = nullptr;
        const std::string slot = std::to_string(spared + 1);
        ASSERT_THAT(pc.QueueDirectory(), testing::IsSupersetOf({slot + ".RCV", slot + ".LOG", slot + "X1.BFT"}));
        const Bytes event = pc.drive.Read(FaxPc::InQueue(slot + ".RCV"));
        ASSERT_EQ(ControlFile::Parse(event).records.size(), 2);
        // The .LOG has the header in front of what could be copied.
        const size_t copied = std::min(event.size(), kControlHeaderSize + 512 * size_t(spared));
        // With no read spared the .LOG is the bare header, with one it has up to 512 bytes more.
        // The event is entered in both queues all the same.
        EXPECT_TRUE(pc.drive.Read(FaxPc::InQueue(slot + ".LOG")) == Bytes(event.begin(), event.begin() + copied));
        EXPECT_EQ(pc.drive.ReadText(FaxPc::InQueue(slot + "X0.BFT")), "one two");
        EXPECT_EQ(pc.Transactions().back(), "0 TaskReceiveBftFile 0000 0 0 0000 ");
        ExpectEntries(0, spared + 1, spared + 1);
    }
}

TEST_F(Receiving, APollingTaskTurnsIntoWhatItFetched) {
    EXPECT_EQ(Poll(TaskReceiveDcx, FaxArrivals({MakePage(1, 1)})).header.eventType, EventType::PolledReceive);
    EXPECT_THAT(pc.Transactions(), Contains("0 TaskReceiveDcxPage deleting task 1"));
    EXPECT_EQ(Poll(TaskReceiveBft, FileArrivals()).records.size(), 2);
    EXPECT_THAT(pc.QueueDirectory(), testing::Not(Contains(EndsWith(".TSK"))));
    ExpectEntries(0, 2, 2);
}

TEST_F(Receiving, APollingTaskThatFetchedNothingIsLoggedAsFailed) {
    // The status tells apart the ways to fetch nothing: the call ends without a page, -516;
    // nothing arrives for a minute, -647; the .RCV cannot be created, -773.
    EXPECT_EQ(Code(Poll(TaskReceiveDcx, {{Kind::CallEnded}}).status()), -516);
    EXPECT_EQ(Code(Poll(TaskReceiveDcx, {}).status()), -647);
    pc.FailFrom(FileCall::Create, ".RCV");
    const ControlFile log = Poll(TaskReceiveBft, {});
    EXPECT_EQ(Code(log.status()), -773);
    EXPECT_EQ(log.header.phoneNumber.view(), "123");
    EXPECT_THAT(pc.QueueDirectory(), ElementsAre("1.LOG", "2.LOG", "3.LOG", "TRANS.LST"));
    ExpectEntries(0, 0, 3);
}

// A poll that came to nothing waits for its log entry as a sent task does, and one whose control file cannot be read
// as it ends is polled again.
TEST_F(Receiving, APollingTaskThatFetchedNothingIsNotLostWithTheDisk) {
    ControlFile task = ControlFile::Task("123", {});
    task.header.eventType = EventType::PolledReceive;
    pc.script.polledReception = TaskReceiveDcx;
    pc.script.arrivals = {{Kind::CallEnded}, {Kind::CallEnded}, {Kind::CallEnded}};
    const std::string log = FaxPc::InQueue("1.LOG");
    pc.Submit(task);
    // A directory by the log's name keeps that file from being created. The result waits in 1.TSK
    // meanwhile, and the task must not be polled again.
    pc.drive.MakeDirectory(log);
    pc.RunTicks(546 * 2);
    EXPECT_EQ(Code(pc.QueueFile("1.TSK").status()), -516);
    EXPECT_EQ(pc.script.calls.size(), 1);
    pc.drive.Remove(log);
    EXPECT_EQ(Code(pc.AwaitLog(1).status()), -516);

    int opens = 0;
    pc.dos.files.fault = [&](FileCall call, std::string_view path) {
        // Refuses the second opening of 2.TSK, the one as the poll ends. Its result is lost, so
        // the task is polled anew and accounts for two of the three calls.
        const bool fails = call == FileCall::Open && path.ends_with("\\2.TSK") && ++opens == 2;
        return fails ? dos::Error::AccessDenied : dos::Error::None;
    };
    pc.Submit(task);
    EXPECT_EQ(Code(pc.AwaitLog(2).status()), -516);
    EXPECT_EQ(pc.script.calls.size(), 3);
    ExpectEntries(0, 0, 2);
}

}  // namespace
}  // namespace driver
