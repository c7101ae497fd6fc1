/*
 * Drives a simulated machine through faxes that fail and checks the status and call result left in
 * each log. A test sends a job, waits for a certain command or moment, disturbs the line, channel
 * or disk, and then waits for the job to finish. Several end by sending an ordinary fax, to show
 * that the failure did not leave the line stuck.
 */
#include "tests/driver/brooktrout/morven_test.h"

namespace morven_test {
namespace {

using boards::brooktrout::Event;

class Failure : public MorvenTest {
protected:
    void ExpectEnd(int slot, int status, uint16_t callResult) {
        const ControlFile log = Finish(slot);
        EXPECT_EQ(static_cast<int>(log.status()), status);
        EXPECT_EQ(log.header.callResult, callResult);
    }
    void AwaitCommand(const std::vector<Command>& trace, uint8_t code) {
        ASSERT_TRUE(pc->RunUntil([&] { return !From(code, trace).empty(); }));
    }

    // The first fits into the ring, the second does not.
    const Page small = MakePage(5, 1), large = MakePage(400, 2);
};

TEST_F(Failure, BusyNoAnswerAndNoDialTone) {
    setup.lines[1].head.receive = 0;
    Start();
    for (const Page& page : {small, large}) {
        ExpectEnd(SendPage(kLine0, page), -1036, 0x011B);
        ExpectEnd(SendPage(kLine1, page), -1025, 0x101B);
        pc->rack.channel(0).verdicts().dialResult = 2;
        ExpectEnd(SendPage(kLine1, page), -1034, 0);
        // Put back so that the second page starts from the same conditions as the first.
        pc->rack.channel(0).verdicts().dialResult = 0;
    }
}

TEST_F(Failure, CallProgressResults) {
    Start();
    const std::pair<uint8_t, int> cases[] = {{2, -1036}, {3, -1036}, {0x11, -1025}, {0x1A, -1025}, {0x19, -1123}};
    for (const auto& [result, status] : cases) {
        const auto& trace = Trace(0);
        const int16_t slot = SendPage(kNobody, small);
        AwaitCommand(trace, Command::Progress);
        // Progress value 5 decides nothing: three ticks later the line is still in state 17. Only
        // the next event ends the call.
        pc->Port(0).Post({Event::Progress, 5});
        pc->RunTicks(3);
        EXPECT_EQ(pc->StatusOfLine(0).stateNumber, 17);
        pc->Port(0).Post({Event::Progress, result});
        // The result goes into the high byte, so 0x11 is logged as 0x111B.
        ExpectEnd(slot, status, result << 8 | 0x1B);
    }
}

TEST_F(Failure, ACallDroppedBeforeItsFirstPage) {
    Start();
    const int16_t slot = SendPage(kLine1, small);
    AwaitCall(0);
    exchange.DropCall(0);
    ExpectEnd(slot, -1127, 0x000E);
    // The receiving side leaves no file behind, and the task itself has turned into a log.
    EXPECT_THAT(pc->QueueDirectory(), ElementsAre("1.LOG", "TRANS.LST"));
}

TEST_F(Failure, ACallDroppedInAPageTimesOutAndTheReceiverKeepsWhatCame) {
    Start();
    // The negative results are logged as unsigned words, -1 as 0xFFFF and -2 as 0xFFFE.
    const std::tuple<Page, pc::Time, int16_t> cases[] = {{large, 10s, -1}, {MakePage(30, 3), 6s, -2}};
    for (const auto& [page, delay, callResult] : cases) {
        const int16_t slot = SendPage(kLine1, page);
        AwaitCall(0);
        clock.RunFor(delay);
        exchange.DropCall(1);
        const pc::Time dropped = clock.now();
        ExpectEnd(slot, -647, callResult);
        // At 18.2 ticks a second 5460 ticks are five minutes, the time the sender waits before it
        // gives up.
        EXPECT_NEAR((clock.now() - dropped) / pc::kTick, 5460, 600);
        const Page part = TrimmedPagesOf(LastReceived()).at(0);
        // What was received must be a true beginning of the page: not empty, not complete and
        // equal as far as it goes.
        EXPECT_TRUE(!part.empty() && part.size() < page.size() && std::equal(part.begin(), part.end(), page.begin()));
    }
}

TEST_F(Failure, AnAbortHangsUpAndIsNotRetried) {
    // Retries are allowed, so a job that ends at once shows that the abort overrides them.
    setup.system.retry = 3;
    Start();
    for (const Page& page : {small, large}) {
        const int16_t slot = SendPage(kLine1, page);
        AwaitCall(0);
        clock.RunFor(5500ms);
        EXPECT_EQ(pc->StatusOfLine(0).event.header.status, Status::Connected);
        // The abort returns the number of the job it stopped.
        EXPECT_EQ(pc->CasResult(CasFunction::AbortEvent), slot);
        clock.RunFor(1s);
        EXPECT_FALSE(pc->rack.channel(1).inCall());
        ExpectEnd(slot, 5, 0);
    }
    ExpectAFaxToGoThrough();
}

TEST_F(Failure, ARetrySucceedsOnceTheFarEndAnswers) {
    setup.system.retry = 3;
    setup.system.retryDelay = 60;
    setup.system.answerRings = 0;
    Start();
    const int16_t slot = SendPage(kLine1, small);
    clock.RunFor(70s);
    // Answering is turned on only after the first attempt has failed. The log proves the order:
    // NoAnswer is kept as the previous status, with one retry counted.
    pc->Cas(CasFunction::AutoReceive, {.dx = MakeWord(2, 1)});
    const ControlFile log = Finish(slot);
    EXPECT_EQ(log.status(), Status::Ok);
    EXPECT_EQ(log.header.previousStatus, Status::NoAnswer);
    EXPECT_EQ(log.header.retryCount, 1);
}

TEST_F(Failure, ADeadChannelFailsItsRestartAndServesAgainWhenItRevives) {
    Start();
    pc->Port(0).dead = true;
    const int16_t slot = SendPage(kLine1, small);
    pc->RunTicks(175);
    // After 175 ticks, a little under ten seconds, the line is still in state 18 and the job has
    // not ended.
    EXPECT_EQ(pc->StatusOfLine(0).stateNumber, 18);
    ExpectEnd(slot, -647, 0xFFFD);
    // The job is over by now, so the fax below depends on the driver taking the channel up again
    // by itself.
    pc->Port(0).dead = false;
    ExpectAFaxToGoThrough();
}

// The restart after the failed one resets a channel that is still waiting for the second half of an attention pair.
TEST_F(Failure, AChannelThatStaysBusyAfterAnAttentionRequestFailsItsSetUpAndServesAgain) {
    Start();
    boards::brooktrout::HostPort& port = pc->Port(0);
    port.busyAfterEachCommand = 2ms;
    port.attention = port.attentionAfterEachBlock = true;
    const auto& trace = Trace(0);
    const int16_t slot = SendPage(kLine1, small);
    AwaitCommand(trace, Command::Pause);
    // The busy spell has to begin right at this command; if another had followed, the test would
    // miss the state it is about.
    ASSERT_EQ(trace.back().code, Command::Pause);
    port.StayBusy(15s);
    ExpectEnd(slot, -647, 0xFFFD);
    ExpectAFaxToGoThrough();
}

TEST_F(Failure, AChannelThatStaysBusyWithAnEventPendingHoldsTheMachineForTenSeconds) {
    Start();
    // Far longer than any wait in the driver, so it is the driver that has to give up.
    pc->Port(0).StayBusy(1h);
    pc->Port(0).Post({99});
    const pc::Time start = clock.now();
    pc->RunTicks(1);
    // A single tick was asked for, yet about 182 pass, which is ten seconds: the driver waits
    // without giving control back.
    EXPECT_NEAR((clock.now() - start) / pc::kTick, 182, 4);
}

TEST_F(Failure, AJobWithoutAUsablePageMakesNoCall) {
    Start();
    const auto& trace = Trace(0);
    int16_t slot = SendPage(kLine1, small);
    // The job is already queued, so the file is missed only when the driver turns to it. The
    // status is 0x300 plus the DOS error, negated: error 2, file not found, gives -770.
    pc->drive.Remove("PAGE.PCX");
    ExpectEnd(slot, -770, 0);

    // A text has to be drawn with a font, so a missing font counts like a missing page.
    pc->drive.Remove("FAX/FONTS/HI80.FNT");
    ExpectEnd(pc->Send(kLine1, "A.TXT", TextBytes("text\n")), -770, 0);

    slot = SendPage(kLine1, large);
    pc->dos.files.freeSpace = 5000;
    ExpectEnd(slot, -(0x300 + 39), 0);
    // The trace was taken before the first job and so covers all three.
    EXPECT_THAT(From(Command::Dial, trace), IsEmpty());
}

TEST_F(Failure, AMissingSecondFileKeepsItsStatusWhateverBecomesOfTheCall) {
    Start();
    // The calls differ in outcome and in pages sent, but the status stays that of the missing
    // file, even for kLine0, where a call otherwise ends with -1036.
    const std::tuple<std::string_view, Page, int> cases[] = {
        {kLine1, small, 1}, {kLine0, small, 0}, {kLine1, large, 0}};
    for (const auto& [number, page, pagesSent] : cases) {
        pc->drive.Write("A.PCX", MakePcx(page));
        pc->drive.Write("B.TXT", "text");
        const int16_t slot = pc->Submit(ControlFile::Task(number, {"A.PCX", "B.TXT"}));
        // Removed after the job was accepted, while the first file is still there to be sent.
        pc->drive.Remove("B.TXT");
        const ControlFile log = Finish(slot);
        EXPECT_EQ(static_cast<int>(log.status()), -770);
        EXPECT_EQ(log.header.pagesSent, pagesSent);
    }
}

TEST_F(Failure, AReadErrorInTheWorkFileEndsTheCall) {
    Start();
    const int16_t slot = SendPage(kLine1, large);
    AwaitCall(0);
    // Only reads of the work file fail, and only from now on, when the call is already up.
    pc->dos.files.fault = [](dos::FileCall call, std::string_view path) {
        return call == dos::FileCall::Read && path.ends_with(".WRK") ? dos::Error::ReadFault : dos::Error::None;
    };
    ExpectEnd(slot, -(0x300 + 30), 0);
    // The failed read must not leave the work file open.
    EXPECT_EQ(pc->dos.files.OpenHandles(), 0);
}

TEST_F(Failure, PollsAndFileTransfersFoundAtStartUpFail) {
    SwitchOn();
    pc->drive.Write("A.BIN", "data");
    ControlFile transfer = ControlFile::Task(kLine1, {"A.BIN"});
    transfer.header.status = Status::Pending;
    // Copied before the transfer type is set, so each task has just one property that makes it
    // fail.
    ControlFile poll = transfer;
    transfer.header.transferType = TransferType::BinaryFile;
    poll.header.eventType = EventType::PolledReceive;
    // Written straight into the queue before the driver starts, so the tasks do not pass through
    // Submit.
    pc->drive.Write(pc->InQueue("1.TSK"), transfer.ToBytes());
    pc->drive.Write(pc->InQueue("2.TSK"), poll.ToBytes());
    Start();
    ExpectEnd(1, -522, 0);
    ExpectEnd(2, -522, 0);
}

}  // namespace
}  // namespace morven_test
