#include "tests/driver/satisfaxtion/kildar_test.h"

namespace support {
namespace {

class Fax : public KildarTest {
protected:
    /// What a second PC receives of the task. The files must be on the sender's drive.
    Pages Deliver(KildarPc& sender, ControlFile task) {
        KildarPc& receiver = Start();
        task.header.phoneNumber = "5550101";
        EXPECT_EQ(StatusOf(sender.AwaitLog(sender.Submit(task))), 0);
        return AwaitPages(receiver, 1);
    }
};

std::string NumberedLines(int count) {
    std::string text;
    for (int line = 1; line <= count; ++line) text += "line " + std::to_string(line) + "\r\n";
    return text;
}

TEST_F(Fax, PagesArrivePixelForPixelWithTheirCountsAndStationIds) {
    KildarPc& sender = Start({.system = "dialprefix=9,\ndialmode=pulse"});
    KildarPc& receiver = Start();
    Page dithered(30);
    for (size_t x = 0; x < kScanlineBytes; ++x) dithered[0][x] = dithered[29][x] = x % 2 == 0 ? 0x15 : 0x2A;
    const Pages pages{MakePage(700, 1), dithered, MakePage(1, 2), MakePage(300, 3)};

    const ControlFile sent = sender.AwaitLog(sender.Send("555-0101", "A.DCX", MakeDcx(pages)));
    EXPECT_EQ(StatusOf(sent), 0);
    EXPECT_EQ(sent.header.pagesSent, 4U);
    EXPECT_EQ(sent.header.remoteStationId.view(), "KILDAR 1");
    EXPECT_EQ(sent.header.connectTime.minutes, 1);
    EXPECT_THAT(sender.Transactions(), Contains("0 DialPhoneNum P9,555-0101"));
    EXPECT_THAT(sender.QueueDirectory(), ElementsAre("1.LOG", "TRANS.LST"));

    EXPECT_TRUE(AwaitPages(receiver, 1) == pages);
    const ControlFile received = receiver.QueueFile("1.RCV");
    EXPECT_EQ(StatusOf(received), 0);
    EXPECT_EQ(received.header.totalPages, 4U);
    EXPECT_EQ(received.records.at(0).pageCount, 4);
    EXPECT_EQ(received.header.remoteStationId.view(), "KILDAR 0");
    EXPECT_THAT(receiver.Transactions(), testing::IsSupersetOf({"0 HardwareTick2 ", "0 HardwareTick3 <>"}));
}

TEST_F(Fax, ALongJobDialsWhenTheBoardIsFullAndAShortOneAtItsEnd) {
    KildarPc& sender = Start();
    Start();
    for (const auto& [rows, stateInCall] : {std::pair{10, 17}, std::pair{900, 19}}) {
        const int slot = sender.Send("5550101", "A.PCX", MakePcx(MakePage(rows, 1)));
        ASSERT_TRUE(sender.RunUntil([&] { return sender.Board().InCall(); }));
        EXPECT_EQ(sender.StatusOfLine(0).stateNumber, stateInCall);
        EXPECT_EQ(sender.StatusOfLine(0).event.header.status, Status::Taken);
        EXPECT_EQ(StatusOf(sender.AwaitLog(slot)), 0);
    }
}

TEST_F(Fax, NormalResolutionKeepsEveryOtherRowAndFillsThePage) {
    KildarPc& sender = Start({.system = "fillpage=enable"});
    const Page page = MakePage(101, 1);
    sender.drive.Write("A.PCX", MakePcx(page));
    ControlFile task = ControlFile::Task("", {"A.PCX"});
    task.header.transferType = TransferType::Normal;

    Page expected(2 * 1089);
    for (size_t y = 0; y < page.size(); y += 2) expected[y] = expected[y + 1] = page[y];
    EXPECT_TRUE(Deliver(sender, task) == Pages{expected});
}

TEST_F(Fax, TextBreaksIntoPagesUnderTheirHeadersAndLosesNoOpenLine) {
    KildarPc& sender = Start({.system = "header=enable"});
    sender.drive.Write("A.TXT", NumberedLines(60) + "open\tat the form feed\fopen at the end");

    const Pages pages = Deliver(sender, ControlFile::Task("", {"A.TXT"}));
    ASSERT_EQ(pages.size(), 3U);
    const auto header = [](const std::string& end) { return AllOf(HasSubstr("KILDAR 0"), testing::EndsWith(end)); };
    const std::vector<std::string> first = ReadTestFont(pages[0]);
    EXPECT_THAT(first.at(0), header("Page 1 of 3"));
    EXPECT_EQ(first.back(), "line 59");
    EXPECT_EQ(pages[0].size(), 20 * 98U);
    EXPECT_THAT(ReadTestFont(pages[1]), ElementsAre(header("Page 2 of 3"), "line 60", "open    at the form feed"));
    EXPECT_THAT(ReadTestFont(pages[2]), ElementsAre(header("Page 3 of 3"), "open at the end"));
}

TEST_F(Fax, APageWithoutScanlinesStillArrives) {
    KildarPc& sender = Start();
    sender.drive.Write("A.TXT", "\fsecond\n");
    const Pages pages = Deliver(sender, ControlFile::Task("", {"A.TXT"}));
    ASSERT_EQ(pages.size(), 2U);
    EXPECT_THAT(ReadTestFont(pages[1]), ElementsAre("second"));
}

TEST_F(Fax, NothingIsLostWhenTheBoardsGrantLessThanAsked) {
    KildarPc& sender = Start();
    KildarPc& receiver = Start();
    sender.Board().defects.largestGrant = 101;
    receiver.Board().defects.largestGrant = 7;
    const std::vector<Message>& trace = Trace(sender.Board());
    const Page page = MakePage(60, 1);

    EXPECT_EQ(StatusOf(sender.AwaitLog(sender.Send("5550101", "A.PCX", MakePcx(page)))), 0);
    EXPECT_TRUE(AwaitPages(receiver, 1) == Pages{page});
    // 512, 411, and after a look at the status the 310 that are left.
    const std::vector<Message> offers{{33, {0x00, 2}}, {33, {0x9B, 1}}, {27, {}}};
    EXPECT_TRUE(HasRun(trace, offers));
    EXPECT_THAT(trace, Contains(Message{33, {0x36, 1}}));
}

TEST_F(Fax, EightLinesOfOnePcCallEachOtherAtOnce) {
    const std::string receives = "transmit=disable\nreceive=enable";
    KildarPc& pc = Start({.lines = {"receive=disable", "", "", "", receives, "", "", ""}});
    for (int line = 4; line < 8; ++line) {
        pc.Send(boards::Exchange::NumberOf(line), std::to_string(line) + ".PCX", MakePcx(MakePage(400, line)));
    }
    ASSERT_TRUE(pc.RunUntil([&] { return pc.EntryCount(QueueType::Log) == 8; }, 2min));
    for (const int slot : pc.Slots(QueueType::Receive)) {
        const int line = pc.AwaitLog(slot).header.completingLine;
        EXPECT_TRUE(AwaitPages(pc, slot) == Pages{MakePage(400, line)}) << line;
    }
    EXPECT_EQ(pc.EntryCount(QueueType::Receive), 4);
    EXPECT_EQ(pc.dos.files.OpenHandles(), 0U);
}

TEST_F(Fax, EachJobProgramsItsCallAndTheLineAnswersAgainAfterIt) {
    KildarPc& sender = Start();
    Start();
    sender.drive.Write("A.PCX", MakePcx(MakePage(3, 1)));
    const Message dial{13, {'T', '5', '5', '5', '0', '1', '0', '1', 0}};
    struct Job {
        TransferType transfer;
        EventType event;
        std::vector<Message> programming;
    };
    const std::vector<Job> jobs{
        {TransferType::Fine, EventType::Send, {{29, {0}}, {20, {0}}, {33, {0, 2}}, {23, {0}}, {39, {0, 0}}}},
        {TransferType::Normal, EventType::Send, {{29, {0}}, {20, {0}}, {33, {0, 2}}, {23, {1}}, {39, {0, 0}}}},
        {TransferType::BinaryFile, EventType::Send, {{29, {0}}, {20, {0}}, {33, {0, 2}}, {23, {0}}, {39, {1, 0}}}},
        {TransferType::Fine, EventType::PolledSend, {{29, {0}}, {20, {1}}, {33, {0, 2}}, {23, {0}}, {39, {0, 0}}}},
    };
    for (const Job& job : jobs) {
        SCOPED_TRACE(testing::PrintToString(job.programming));
        sender.RunTicks(100);
        const std::vector<Message>& trace = Trace(sender.Board());
        ControlFile task = ControlFile::Task("5550101", {"A.PCX"});
        task.header.transferType = job.transfer;
        task.header.eventType = job.event;
        const int slot = sender.Submit(task);
        ASSERT_TRUE(sender.RunUntil([&] { return HasRun(trace, job.programming); }, 1min));
        if (job.event == EventType::PolledSend) {
            sender.Cas(CasFunction::AbortEvent);
            EXPECT_EQ(StatusOf(sender.AwaitLog(slot)), 5);
            EXPECT_EQ(Count(trace, 13), 0U);
        } else {
            EXPECT_EQ(StatusOf(sender.AwaitLog(slot)), 0);
            EXPECT_TRUE(HasRun(trace, std::vector<Message>{{27}, dial, {10}}));
        }
        sender.RunTicks(10);
        const std::vector<Message> answering{{34, {0, 2}}, {20, {1}}};
        EXPECT_TRUE(HasRun(trace, answering));
    }
}

TEST_F(Fax, TiffIsRefused) { EXPECT_EQ(Start().Send("5550101", "A.TIF", MakeTiff({{0, 0x80}})), -522); }

}  // namespace
}  // namespace support
