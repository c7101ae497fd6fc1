#include "tests/driver/satisfaxtion/kildar_test.h"

namespace support {
namespace {

class Failure : public KildarTest {
protected:
    int SendPages(std::string_view number = "5550101") { return sender.Send(number, "A.DCX", MakeDcx(pages)); }

    void FailCalls(KildarPc& pc, dos::FileCall kind, std::string_view extension, int skip = 0) {
        pc.dos.files.fault = [=](dos::FileCall call, std::string_view path) mutable {
            return call == kind && path.ends_with(extension) && skip-- == 0 ? dos::Error::AccessDenied
                                                                            : dos::Error::None;
        };
    }

    void ExpectBothLinesWork() {
        ExpectFaxGoesThrough(sender, "5550101", receiver);
        ExpectFaxGoesThrough(receiver, "5550100", sender);
    }

    const Pages pages{MakePage(100, 1), MakePage(700, 2)};
    KildarPc& sender = Start();
    KildarPc& receiver = Start();
    const std::vector<Message>& trace = Trace(sender.Board());
};

TEST_F(Failure, ABoardThatFailsInTheCallEndsTheJobAndTheLineTakesTheNextTask) {
    Board& board = sender.Board();
    const std::vector<std::pair<std::function<void()>, int>> cases{
        {[&] { board.ReportError(5); }, -1029},
        {[&] { board.Stall(); }, -647},
        {[&] { board.defects.dead = true; }, -647},
        {[&] { board.defects.forge = [](const Message&, Bytes& response) { response.clear(); }; }, -647},
        {[&] { board.Post({-9}); }, -650},
    };
    for (const auto& [spoil, status] : cases) {
        SCOPED_TRACE(status);
        const int slot = SendPages();
        AwaitConnection(sender);
        spoil();
        EXPECT_EQ(StatusOf(sender.AwaitLog(slot)), status);
        board.defects = {};
        sender.RunTicks(100);
        ExpectBothLinesWork();
    }
}

TEST_F(Failure, ABoardThatShowsRoomAndTakesNothingStallsTheJob) {
    sender.Board().defects.largestGrant = 0;
    sender.Board().onCommand = [&](const Message& command) {
        if (command.code == 10) sender.Board().Stall();
    };
    EXPECT_EQ(StatusOf(sender.AwaitLog(SendPages())), -647);
    EXPECT_NEAR(clock.now() / pc::kTick, 546 + 5460, 40);
}

TEST_F(Failure, ABusyNumberAndOneThatRingsOutAreReported) {
    EXPECT_EQ(StatusOf(sender.AwaitLog(SendPages("5550100"))), -1036);
    EXPECT_EQ(StatusOf(sender.AwaitLog(SendPages("12345"))), -1025);
    EXPECT_THAT(sender.Transactions(), Contains("0 IntelIoctlWriteRead FFFE 000C"));
}

TEST_F(Failure, AnOccupiedBoardIsNotToldToDial) {
    sender.Board().defects.forge = [&](const Message& command, Bytes& response) {
        if (command.code == 27 && Count(trace, 39) != 0) response.at(4) |= 0x80;
    };
    EXPECT_EQ(StatusOf(sender.AwaitLog(SendPages())), -650);
    EXPECT_EQ(Count(trace, 13), 0U);
}

TEST_F(Failure, ACallThatIsDroppedAtAnyMomentIsNoSuccessForTheSender) {
    const Pages shortPages{MakePage(20, 1), MakePage(20, 2)};
    for (int ticks = 0;; ticks += 7) {
        SCOPED_TRACE(ticks);
        const int slot = sender.Send("5550101", "A.DCX", MakeDcx(shortPages));
        ASSERT_TRUE(sender.RunUntil([&] { return receiver.Board().InCall(); }));
        sender.RunTicks(ticks);
        const bool dropped = sender.Board().InCall();
        exchange.DropCall(0);
        ASSERT_EQ(StatusOf(sender.AwaitLog(slot)), dropped ? -1127 : 0);
        sender.RunTicks(60);
        for (const int received : receiver.Slots(QueueType::Receive)) {
            const bool whole = AwaitPages(receiver, received) == shortPages;
            EXPECT_TRUE(whole || StatusOf(receiver.AwaitLog(received)) == -1127);
        }
        if (!dropped) break;
    }
    EXPECT_EQ(receiver.dos.files.OpenHandles(), 0U);
}

TEST_F(Failure, AReceiverThatCannotStoreTheLastPageDoesNotConfirmIt) {
    FailCalls(receiver, dos::FileCall::Write, ".DCX", 800);
    EXPECT_EQ(StatusOf(sender.AwaitLog(SendPages())), -1127);
    ExpectBothLinesWork();
}

TEST_F(Failure, AnAbortEndsTheCallAndTheReceiverKeepsWhatItHas) {
    // First while the work file is being fed, and then while the call's end is watched.
    for (const int state : {19, 17}) {
        const int slot = SendPages();
        ASSERT_TRUE(sender.RunUntil([&] {
            return receiver.StatusOfLine(0).event.header.totalPages == 1U &&
                   sender.StatusOfLine(0).stateNumber == state;
        }));
        sender.Cas(CasFunction::AbortEvent);
        EXPECT_EQ(StatusOf(sender.AwaitLog(slot)), 5);
        // The page that the abort cut off in the feed has not been sent; in the end watch both have gone.
        EXPECT_EQ(sender.AwaitLog(slot).header.pagesSent, state == 19 ? 1U : 2U);
        EXPECT_EQ(StatusOf(receiver.AwaitLog(slot)), -1127);
        EXPECT_TRUE(AwaitPages(receiver, slot).at(0) == pages[0]);
    }
    EXPECT_EQ(Count(trace, 26), 2U);
    ExpectBothLinesWork();
}

TEST_F(Failure, AJobThatIsAbortedBeforeItHasDialledPlacesNoCall) {
    const int slot = SendPages();
    sender.RunTicks(540);
    // A search of the queue slows the conversion down.
    ASSERT_TRUE(sender.RunUntil([&] {
        sender.Cas(CasFunction::FindFirst, {.cx = kCasAny});
        return sender.StatusOfLine(0).event.header.pagesSent == 1U;
    }));
    sender.Cas(CasFunction::AbortEvent);
    EXPECT_EQ(StatusOf(sender.AwaitLog(slot)), 5);
    EXPECT_EQ(Count(trace, 13), 0U);
}

TEST_F(Failure, TroubleWithAFileEndsTheJobWithItsDosErrorAndWithoutACall) {
    sender.drive.Write("A.TXT", "one\n");
    sender.drive.Write("B.TXT", "two\n");
    using dos::FileCall;
    const std::vector<std::tuple<FileCall, std::string_view, int>> cases{
        {FileCall::Create, ".WRK", 0}, {FileCall::Write, ".WRK", 1}, {FileCall::Read, ".WRK", 0},
        {FileCall::Read, ".WRK", 1},   {FileCall::Read, ".WRK", 2},  {FileCall::Open, "A.TXT", 0},
        {FileCall::Open, "B.TXT", 0},
    };
    for (const auto& [call, extension, skip] : cases) {
        const int slot = sender.Submit(ControlFile::Task("5550101", {"A.TXT", "B.TXT"}));
        FailCalls(sender, call, extension, skip);
        EXPECT_EQ(StatusOf(sender.AwaitLog(slot)), -773) << extension << " " << skip;
    }
    EXPECT_THAT(sender.Transactions(), Contains("0 Cannot create work file C:\\FAX\\QUEUE\\0.WRK 0305"));

    sender.drive.Remove("FAX/FONTS/LO80.FNT");
    ControlFile task = ControlFile::Task("5550101", {"A.TXT"});
    task.header.transferType = TransferType::Normal;
    EXPECT_EQ(StatusOf(sender.AwaitLog(sender.Submit(task))), -770);

    EXPECT_EQ(Count(trace, 13), 0U);
    EXPECT_THAT(sender.QueueDirectory(), Not(Contains("0.WRK")));
    ExpectBothLinesWork();
}

}  // namespace
}  // namespace support
