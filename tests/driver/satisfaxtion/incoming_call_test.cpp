/*
 * Checks that a call reaching a line at an awkward moment is still received, and that a line gets
 * over calls that go wrong. The sender dials, the test runs the simulation until a board is in a
 * call, and then it interferes: it holds back the timer tick, changes the driver's state, slows a
 * board down or breaks it. The logs and pages on both PCs show the outcome. Since each PC takes
 * the next free numbers, the order in which PCs are started decides which number reaches which.
 */
#include "driver/core/tasks/states.h"
#include "tests/driver/satisfaxtion/kildar_test.h"

namespace support {
namespace {

class IncomingCall : public KildarTest {
protected:
    // Returns the sender's slot. Where each call makes one entry on either PC, the same number
    // also finds the reception.
    int SendTo(std::string_view number) { return sender.Send(number, "A.PCX", MakePcx(page)); }

    const Page page = MakePage(30, 1);
    // Two lines, so that two calls can be under way at once. They take 5550100 and 5550101, and
    // the next PC starts at 5550102.
    KildarPc& sender = Start({.lines = {"", ""}});
};

TEST_F(IncomingCall, TwoCallsInOneTickAreBothReceivedWhateverAThirdBoardSays) {
    KildarPc& receiver = Start({.lines = {"", "", ""}});
    receiver.RunTicks(600);
    const std::vector<Message>& third = Trace(receiver.Board(2));
    SendTo("5550102");
    SendTo("5550103");
    {
        // While the receiver's interrupts are off its driver sees no tick, so both calls and the
        // message of the third board are waiting when the scope ends.
        const pc::InterruptsDisabled noTick(receiver.pc.cpu);
        ASSERT_TRUE(sender.RunUntil([&] { return receiver.Board(0).InCall() && receiver.Board(1).InCall(); }));
        receiver.Board(2).Post({-7});
    }
    // Both faxes carry the same page, so it does not matter which call got which slot.
    for (const int slot : {1, 2}) {
        EXPECT_EQ(StatusOf(sender.AwaitLog(slot)), 0);
        EXPECT_TRUE(AwaitPages(receiver, slot) == Pages{page});
    }
    EXPECT_THAT(receiver.Transactions(), Contains("2 HardwareTick2 "));
    // Command 41 belongs to the set-up of a line, so one of them means one restart.
    EXPECT_EQ(Count(third, 41), 1U) << "any other message restarts the line";
}

TEST_F(IncomingCall, ACallThatComesInJustAsTheLineLooksForATaskIsReceived) {
    KildarPc& receiver = Start();
    receiver.RunTicks(600);
    SendTo("5550102");
    {
        const pc::InterruptsDisabled noTick(receiver.pc.cpu);
        ASSERT_TRUE(sender.RunUntil([&] { return receiver.Board().InCall(); }));
        // The board is already in the call, but the driver has not noticed. Putting the line into
        // TaskCheck and waking it makes it look for a task at exactly that moment, which would be
        // hard to hit by timing.
        receiver.resident->lines[0]->state = driver::TaskCheck;
        receiver.resident->lines[0]->timer = 0;
        receiver.resident->scheduler.Wake(*receiver.resident->lines[0]);
    }
    EXPECT_EQ(StatusOf(sender.AwaitLog(1)), 0);
    EXPECT_EQ(StatusOf(receiver.AwaitLog(1)), 0);
}

TEST_F(IncomingCall, ACallThatTheBoardAnswersWhileTheLineIsSetUpIsReceivedAndTheJobGoesOutAfterwards) {
    enum class Job { None, Send, Poll };
    struct Case {
        std::string_view moment;
        Job job;  // Without one, a notification of the board restarts the line.
        // The board is slow over this command, the how-manieth since the line set out. A job's line is set up twice:
        // to take the job, and to send or to poll.
        int command;
        int occurrence;
    };
    constexpr int kBeginConfiguration = 11;
    constexpr int kAnswerRings = 20;  // The last command of a restart.
    KildarPc& holder = Start();       // 5550102 offers a document to each poll.
    // Goes up with each case, in step with the number that the newly started receiver takes.
    int number = 5550103;
    const Page sent = MakePage(20, 7);
    const Page offered = MakePage(25, 8);
    for (const auto& [moment, job, command, occurrence] : {
             Case{"a restart", Job::None, kBeginConfiguration, 1},
             Case{"the restart for a send", Job::Send, kBeginConfiguration, 1},
             Case{"the restart for a poll", Job::Poll, kBeginConfiguration, 1},
             Case{"the end of the restart for a send", Job::Send, kAnswerRings, 1},
             Case{"the end of the restart for a poll", Job::Poll, kAnswerRings, 1},
             Case{"the set-up of a send", Job::Send, kBeginConfiguration, 2},
             Case{"the set-up of a poll", Job::Poll, kBeginConfiguration, 2},
         }) {
        SCOPED_TRACE(moment);
        KildarPc& receiver = Start();
        if (job == Job::Poll) {
            // Offered anew for each poll, because a document that has been fetched leaves the
            // queue.
            holder.drive.Write("OFFER.DCX", MakeDcx({offered}));
            ControlFile offer = ControlFile::Task("0", {"OFFER.DCX"});
            offer.header.eventType = EventType::PolledSend;
            holder.Submit(offer);
        }
        receiver.RunTicks(600);
        const int slot = SendTo(std::to_string(number++));
        // The exchange rings the line two seconds after the dial.
        ASSERT_TRUE(sender.RunUntil([&] { return sender.Board(0).InCall() || sender.Board(1).InCall(); }));

        // The board is slow over that command, and answers the call meanwhile.
        Board& board = receiver.Board();
        // Only commands with the wanted code count down. With occurrence 2 the first one leaves 1
        // and returns, the second reaches 0 and is slow, and later ones go below 0 and pass. The
        // lambda is mutable because it keeps this count between commands.
        board.onCommand = [&, code = command, count = occurrence](const Message& given) mutable {
            if (given.code != code || --count != 0) return;
            // At most 1000 steps of 10 ms, ten seconds in all, which leaves room for the ring
            // after two seconds. The loop stops as soon as the board is in the call.
            for (int step = 0; step < 1000 && !board.InCall(); ++step) clock.Advance(10ms);
        };
        int jobSlot = 0;
        // Taken before the job is submitted, so that its arrival at the sender shows as one more
        // entry.
        const size_t sentBefore = sender.EntryCount(QueueType::Receive);
        if (job == Job::Send) {
            jobSlot = receiver.Send("5550101", "B.PCX", MakePcx(sent));
        } else if (job == Job::Poll) {
            ControlFile poll = ControlFile::Task("5550102", {});
            poll.header.eventType = EventType::PolledReceive;
            jobSlot = receiver.Submit(poll);
        } else {
            board.Post({-7});
        }

        EXPECT_EQ(StatusOf(sender.AwaitLog(slot)), 0);
        const auto callSlot = [&]() -> std::optional<uint16_t> {
            for (const uint16_t entry : receiver.Slots(QueueType::Receive)) {
                // A poll also ends in the receive queue, under the slot of its own job, and must
                // not be taken for the call. Without a job jobSlot stays 0 and the call's entry is
                // returned.
                if (entry != jobSlot) return entry;
            }
            return std::nullopt;
        };
        if (!receiver.RunUntil([&] { return callSlot().has_value(); }, 10min)) {
            // The next case still runs, and the empty slot is not dereferenced.
            ADD_FAILURE() << "the call is lost";
            continue;
        }
        EXPECT_TRUE(AwaitPages(receiver, *callSlot()) == Pages{page});
        if (job == Job::None) continue;

        // The job gave way to the call without using up its one attempt.
        const ControlFile done = receiver.AwaitLog(jobSlot);
        EXPECT_EQ(StatusOf(done), 0);
        if (StatusOf(done) != 0) continue;
        if (job == Job::Send) {
            EXPECT_EQ(done.header.previousStatus, Status::RemoteWillSend);
            EXPECT_EQ(done.header.retryCount, 0);
            ASSERT_TRUE(sender.RunUntil([&] { return sender.EntryCount(QueueType::Receive) > sentBefore; }, 1min));
            EXPECT_TRUE(AwaitPages(sender, sender.Slots(QueueType::Receive).back()) == Pages{sent});
        } else {
            EXPECT_TRUE(AwaitPages(receiver, jobSlot) == Pages{offered});
        }
    }
}

TEST_F(IncomingCall, ARoutedLineKeepsUpToFifteenDigitsOfEachCall) {
    KildarPc& receiver = Start({.lines = {"route=enable", "route=disable"}});
    // The digits follow the number after a space. Of the 17 sent below the first 15 are kept, and
    // the line with route=disable keeps none.
    const auto digitsAfter = [&](std::string_view number) {
        return std::string(receiver.AwaitLog(SendTo(number)).header.didDigits.view());
    };
    EXPECT_EQ(digitsAfter("5550102 47*1"), "47*1");
    EXPECT_EQ(digitsAfter("5550102"), "");
    EXPECT_EQ(digitsAfter("5550102 12345678901234567"), "123456789012345");
    EXPECT_EQ(digitsAfter("5550103 47"), "");

    std::deque<std::string> pieces{"12A#", "3", "45"};  // None has its NUL, and one byte alone is no digit.
    receiver.Board().defects.forge = [&](const Message& command, Bytes& response) {
        // Once the pieces are used up, the board's own response stands.
        if (command.code != 67 || pieces.empty()) return;
        response = Message{67, BytesOfText(pieces.front())}.ToBytes();
        pieces.pop_front();
    };
    // "12A#" gives 12# because A is no digit, the lone "3" is ignored, and "45" completes 12#45.
    EXPECT_EQ(digitsAfter("5550102"), "12#45");
    EXPECT_THAT(receiver.Transactions(), Contains("0 HardwareTick3 <12#45>"));
}

TEST_F(IncomingCall, NobodyAnswersUntilTheRingsAreSet) {
    KildarPc& receiver = Start({.system = "answerrings=0"});
    EXPECT_EQ(StatusOf(sender.AwaitLog(SendTo("5550102"))), -1025);
    // Answering is switched on while the driver is resident, with no new installation.
    receiver.Cas(CasFunction::AutoReceive, {.dx = 0x0301});
    ExpectFaxGoesThrough(sender, "5550102", receiver);
}

TEST_F(IncomingCall, ACallThatIsNeverSetUpIsGivenUpAfterAMinute) {
    KildarPc& receiver = Start();
    const int slot = SendTo("5550102");
    ASSERT_TRUE(sender.RunUntil([&] { return receiver.Board().InCall(); }));
    receiver.Board().Stall();
    const pc::Time start = clock.now();
    EXPECT_EQ(StatusOf(sender.AwaitLog(slot)), -1127);
    // A minute is 1092 ticks, at 18.2 a second; 40 ticks allow about two seconds either way.
    EXPECT_NEAR((clock.now() - start) / pc::kTick, 1092, 40);
    EXPECT_THAT(receiver.Transactions(), Contains("0 HardwareTick3 failure"));
    ExpectFaxGoesThrough(sender, "5550102", receiver);
}

TEST_F(IncomingCall, ABoardThatShowsDataAndMovesNoneRunsIntoTheTimeOut) {
    KildarPc& receiver = Start();
    const int slot = sender.Send("5550102", "A.PCX", MakePcx(MakePage(500, 1)));
    // The defect is set only once the line has a receive slot, so the reception has begun and ends
    // with an entry in the log.
    ASSERT_TRUE(sender.RunUntil([&] { return receiver.StatusOfLine(0).receiveSlot != 0; }));
    receiver.Board().defects.largestGrant = 0;
    EXPECT_EQ(StatusOf(receiver.AwaitLog(1)), -647);
    EXPECT_EQ(StatusOf(sender.AwaitLog(slot)), -1127);
}

}  // namespace
}  // namespace support
