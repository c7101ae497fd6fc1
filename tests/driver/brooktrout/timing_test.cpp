// What happens when two things meet at a bad moment.

#include "tests/driver/brooktrout/morven_test.h"

namespace morven_test {
namespace {

/// A second PC, whose one line is number 9 of the exchange, calls line 0 of the first.
class Timing : public MorvenTest {
protected:
    Timing() : caller(clock, exchange, MorvenSetup(1, 9)) {
        setup = MorvenSetup(1);
        EXPECT_EQ(caller.Install(), 0);
    }

    int16_t Call(const std::vector<Page>& pages) { return caller.Send(kLine0, "A.DCX", MakeDcx(pages)); }

    MorvenPc caller;
    const std::vector<Page> page = {MakePage(10, 1)};
};

TEST_F(Timing, ALineThatWaitsForALaterTaskServesACallAtOnce) {
    Start();
    pc->drive.Write("A.TXT", "text");
    ControlFile later = ControlFile::Task(kNobody, {"A.TXT"});
    later.header.date = FatDate::Of(1999, 1, 1);
    pc->Submit(later);
    Call(page);
    AwaitCall(0);
    pc->RunTicks(3);
    EXPECT_NE(pc->StatusOfLine(0).receiveSlot, 0);
}

TEST_F(Timing, ATaskThatIsSubmittedWhileACallIsBeingAnsweredWaitsForIt) {
    setup.lines[0].route = 1;
    Start();
    const int16_t call = Call(page);
    AwaitCall(0);
    const int16_t task = SendPage("5550109", page[0]);
    EXPECT_EQ(caller.AwaitLog(call).status(), Status::Ok);
    EXPECT_EQ(Finish(task).status(), Status::Ok);
    EXPECT_TRUE(TrimmedPagesOf(LastReceived()) == page);
}

TEST_F(Timing, ACallThatRingsWhileTheLineLooksForATaskIsTakenOnTheNextRing) {
    Start();
    const auto& dialling = caller.Port(0).trace.emplace();
    const int16_t call = Call(page);
    ASSERT_TRUE(pc->RunUntil([&] { return !From(Command::Progress, dialling).empty(); }));
    // The line finds a task that it cannot read, and the disk is so slow that the first ring comes meanwhile.
    const int16_t task = SendPage(kNobody, page[0]);
    pc->drive.Write(pc->InQueue(std::to_string(task) + ".TSK"), "short");
    pc->dos.files.fault = [&, slow = true](dos::FileCall, std::string_view) mutable {
        if (std::exchange(slow, false)) pc->pc.cpu.Spend(3s);
        return dos::Error::None;
    };
    EXPECT_EQ(caller.AwaitLog(call).status(), Status::Ok);
    AwaitRest();
    EXPECT_TRUE(TrimmedPagesOf(LastReceived()) == page);
}

// The board learns answer settings from a restart, which would hang up the call that it is answering.
TEST_F(Timing, AnswerSettingsThatComeAsTheLineAnswersTakeEffectAfterTheCall) {
    struct Case {
        CasFunction function;
        pc::Registers settings;
        Status nextCall;
    };
    const Case cases[] = {
        {CasFunction::AutoReceive, {.dx = MakeWord(1, 1)}, Status::Ok},
        {CasFunction::AutoReceive, {.dx = MakeWord(0, 1)}, Status::NoAnswer},
        {CasFunction::LineEnables, {.cx = MakeWord(1, 0), .dx = 1}, Status::NoAnswer},
    };
    for (const uint8_t route : {0, 1}) {
        setup.lines[0].route = route;
        for (const auto& [function, settings, nextCall] : cases) {
            Start();
            // Slow over each command, the board is answering over several ticks, also without the route steps.
            pc->Port(0).busyAfterEachCommand = 60ms;
            const auto& answer = Trace(0);
            const int16_t call = Call(page);
            ASSERT_TRUE(pc->RunUntil([&] { return !answer.empty(); }));
            ASSERT_EQ(answer.front().code, Command::Disarm);
            pc->Cas(function, settings);
            EXPECT_EQ(caller.AwaitLog(call).status(), Status::Ok) << int{route};
            AwaitRest();
            EXPECT_EQ(caller.AwaitLog(Call(page)).status(), nextCall) << int{route};
        }
    }
}

TEST_F(Timing, ABoardThatHangsInTheAnswerChainIsRestarted) {
    setup.lines[0].route = 1;
    Start();
    pc->Port(0).diesAtCommand = Command::Signal;
    const int16_t lost = Call(page);
    ASSERT_TRUE(pc->RunUntil([&] { return pc->Port(0).dead; }));
    pc->Port(0).diesAtCommand.reset();
    pc->Port(0).dead = false;
    // The caller is still ringing by then.
    EXPECT_EQ(caller.AwaitLog(lost).status(), Status::Ok);
}

TEST_F(Timing, NothingIsLostWhileTheEndOfAPageWaitsForRoomInTheRing) {
    Start();
    // Between them, these sizes have the ring full at the end of the first page and at the end of the last.
    for (size_t rows = 1; rows < 60; rows += 4) {
        const std::vector pages{MakePage(rows, 1), MakePage(1, 2)};
        const int16_t call = Call(pages);
        AwaitCall(0);
        {
            const dos::Kernel::Call dosIsBusy(pc->dos);
            clock.RunFor(40s);
        }
        ASSERT_EQ(caller.AwaitLog(call).status(), Status::Ok) << rows;
        AwaitRest();
        EXPECT_EQ(LastReceived().status(), Status::Ok) << rows;
        EXPECT_TRUE(TrimmedPagesOf(LastReceived()) == pages) << rows;
    }
}

TEST_F(Timing, AWaitForTheBoardKeepsItsLengthAcrossMidnight) {
    setup.lines[0].route = 1;
    Start();
    const int16_t call = Call(page);
    AwaitCall(0);
    pc->pc.bios.SetNow({1996, 3, 5, 23, 59, 55});
    EXPECT_EQ(caller.AwaitLog(call).status(), Status::Ok);
}

using SharedDma = MorvenTest;

TEST_F(SharedDma, LinesThatAreAbortedWhileTheyHoldOrAwaitTheChannelLeaveItToTheOthers) {
    setup = MorvenSetup(6);
    for (size_t line = 3; line < 6; ++line) setup.lines[line].head.transmit = 0;
    Start();
    const Page page = MakePage(300, 1);
    for (int line = 3; line < 6; ++line) SendPage(boards::Exchange::NumberOf(line), page);
    AwaitCall(2);
    clock.RunFor(8s);
    pc->Port(0).diesAtCommand = Command::BlockWritten;
    clock.RunFor(3s);
    for (const uint16_t line : {1, 0}) {
        pc->Cas(CasFunction::AbortLine, {.bx = line});
        pc->RunTicks(5);
    }
    EXPECT_EQ(Finish(3).status(), Status::Ok);
    EXPECT_TRUE(TrimmedPagesOf(pc->QueueFile("6.RCV")) == std::vector<Page>{page});
}

}  // namespace
}  // namespace morven_test
