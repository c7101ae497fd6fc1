/*
 * Lets one PC offer a document and another call to fetch it, and checks the ways in which the two
 * can miss each other. Offer queues a PolledSend job and runs the holder until it waits for a
 * call; Poll queues a PolledReceive job on the caller. If the caller sends a fax instead, the
 * holder receives it in a slot of its own and the offer stays in the queue.
 */
#include "tests/driver/satisfaxtion/kildar_test.h"

namespace support {
namespace {

class Polling : public KildarTest {
protected:
    /// Returns when the holder waits to be called.
    int Offer(const Pages& pages) {
        holder.drive.Write("OFFER.DCX", MakeDcx(pages));
        ControlFile task = ControlFile::Task("0", {"OFFER.DCX"});
        task.header.eventType = EventType::PolledSend;
        const int slot = holder.Submit(task);
        // The wait begins after about 546 ticks, as the test of the time-out shows, so 600 are
        // enough to be inside it.
        holder.RunTicks(600);
        return slot;
    }

    int Poll() {
        // The list of files is empty because the holder decides what is sent.
        ControlFile task = ControlFile::Task("5550100", {});
        task.header.eventType = EventType::PolledReceive;
        return caller.Submit(task);
    }

    // The holder starts first and so has 5550100, the number that Poll dials.
    KildarPc& holder = Start({.system = "retrydelay=20"});
    KildarPc& caller = Start();
};

TEST_F(Polling, FetchesTheWaitingDocumentAndBothTasksLeaveTheQueue) {
    const std::vector<Message>& trace = Trace(holder.Board());
    const std::vector<Message>& callerTrace = Trace(caller.Board());
    for (const Pages& pages : {Pages{MakePage(5, 1)}, Pages{MakePage(500, 2), MakePage(50, 3)}}) {
        const int offer = Offer(pages);
        const int poll = Poll();
        EXPECT_TRUE(AwaitPages(caller, poll) == pages);
        const ControlFile fetched = caller.AwaitLog(poll);
        EXPECT_EQ(StatusOf(fetched), 0);
        EXPECT_EQ(fetched.header.eventType, EventType::PolledReceive);
        EXPECT_EQ(fetched.header.remoteStationId.view(), "KILDAR 0");
        EXPECT_EQ(StatusOf(holder.AwaitLog(offer)), 0);
    }
    // Command 13 carries the number to dial, so the holder has only waited and never called.
    EXPECT_EQ(Count(trace, 13), 0U);
    // These must follow one another without a gap. Command 20 with 0 turns answering off before
    // the number goes out, and the number ends with a NUL.
    const std::vector<Message> poll{
        {29, {0}}, {20, {0}}, {34, {0, 2}}, {27}, {13, {'T', '5', '5', '5', '0', '1', '0', '0', 0}}, {10}};
    EXPECT_TRUE(HasRun(callerTrace, poll));
    for (KildarPc* pc : {&holder, &caller}) {
        EXPECT_EQ(pc->EntryCount(QueueType::Task), 0);
        EXPECT_THAT(pc->QueueDirectory(), Not(Contains(testing::EndsWith(".TSK"))));
        EXPECT_EQ(pc->dos.files.OpenHandles(), 0U);
    }
}

TEST_F(Polling, TheFetchedFileMovesOnlyOnceTheCallIsOver) {
    // Three long pages keep the call going while the first move is tried.
    const Pages offered{MakePage(500, 1), MakePage(500, 2), MakePage(500, 3)};
    Offer(offered);
    const int poll = Poll();
    ASSERT_TRUE(caller.RunUntil([&] { return caller.StatusOfLine(0).event.header.totalPages != 0; }));
    ASSERT_EQ(caller.StatusOfLine(0).receiveSlot, poll);
    const std::string fetched = FaxPc::InQueue(std::to_string(poll) + ".DCX");
    const auto move = [&] {
        Bytes target = BytesOfText("C:\\MOVED.DCX");
        target.push_back(0);
        return caller.CasResult(CasFunction::MoveReceivedFile,
                                {.bx = static_cast<uint16_t>(poll), .cx = 1, .buffer = target});
    };
    // The refused move must change nothing: the file stays in the queue and no target appears.
    EXPECT_EQ(move(), -521);
    EXPECT_TRUE(caller.drive.Has(fetched));
    EXPECT_FALSE(caller.drive.Has("MOVED.DCX"));

    EXPECT_EQ(StatusOf(caller.AwaitLog(poll)), 0);
    EXPECT_EQ(move(), 0);
    EXPECT_FALSE(caller.drive.Has(fetched));
    EXPECT_TRUE(ReadDcx(caller.drive.Read("MOVED.DCX")) == offered);
    EXPECT_EQ(caller.QueueFile(std::to_string(poll) + ".RCV").records.at(0).fileStatus, FileStatus::Moved);
}

TEST_F(Polling, ACallerThatSendsTurnsTheWaitingJobIntoAReceptionAndTheJobWaitsAgain) {
    const Pages offered{MakePage(500, 1)};
    const Pages sent{MakePage(40, 2), MakePage(40, 3)};
    const int offer = Offer(offered);

    EXPECT_EQ(StatusOf(caller.AwaitLog(caller.Send("5550100", "A.DCX", MakeDcx(sent)))), 0);
    // The offer holds slot 1, so the fax that came in has slot 2.
    EXPECT_TRUE(AwaitPages(holder, 2) == sent);
    EXPECT_EQ(StatusOf(holder.AwaitLog(2)), 0);
    const ControlHeader waiting = holder.QueueFile("1.TSK").header;
    EXPECT_EQ(waiting.previousStatus, Status::RemoteWillSend);
    // Giving way to a caller does not count as a failed attempt.
    EXPECT_EQ(waiting.retryCount, 0);

    // Gives the job time to wait for a call again before it is polled.
    holder.RunTicks(1200);
    EXPECT_TRUE(AwaitPages(caller, Poll()) == offered);
    EXPECT_EQ(StatusOf(holder.AwaitLog(offer)), 0);
}

TEST_F(Polling, AWaitingTransferThatLostAFileStillTakesTheFaxThatComesIn) {
    holder.drive.Write("A.BIN", BytesOfText("first"));
    holder.drive.Write("B.BIN", BytesOfText("second"));
    ControlFile task = ControlFile::Task("0", {"A.BIN", "B.BIN"});
    task.header.eventType = EventType::PolledSend;
    task.header.transferType = TransferType::BinaryFile;
    const int offer = holder.Submit(task);
    // Removed after Submit, so the job is already queued when the file goes. The reception must
    // not depend on the file; the offer fails with -770 only afterwards.
    holder.drive.Remove("B.BIN");
    holder.RunTicks(600);

    const Pages sent{MakePage(40, 2)};
    EXPECT_EQ(StatusOf(caller.AwaitLog(caller.Send("5550100", "A.DCX", MakeDcx(sent)))), 0);
    EXPECT_TRUE(AwaitPages(holder, offer + 1) == sent);
    EXPECT_EQ(holder.QueueFile("1.TSK").header.previousStatus, Status::RemoteWillSend);
    EXPECT_EQ(StatusOf(holder.AwaitLog(offer)), -770);
}

TEST_F(Polling, ADocumentThatNobodyFetchesTimesOutAfterFiveMinutes) {
    EXPECT_EQ(StatusOf(holder.AwaitLog(Offer({MakePage(5, 1)}))), -647);
    // Measured from the start of the clock: half a minute (546 ticks) before the wait and five
    // minutes (5460 ticks) of waiting.
    EXPECT_NEAR(clock.now() / pc::kTick, 546 + 5460, 40);
    ExpectFaxGoesThrough(caller, "5550100", holder);
}

TEST_F(Polling, APollOfALineWithoutADocumentFails) {
    EXPECT_LT(StatusOf(caller.AwaitLog(Poll())), -1024);
    ExpectFaxGoesThrough(caller, "5550100", holder);
    // The one entry is the fax just sent, so the failed poll left none.
    EXPECT_EQ(holder.EntryCount(QueueType::Receive), 1);
}

TEST_F(Polling, TheWaitsForDataThatNeverComeEnd) {
    Offer({MakePage(5, 1)});
    const int poll = Poll();
    ASSERT_TRUE(caller.RunUntil([&] { return caller.Board().InCall(); }));
    // Stalled as soon as the call is up, so the caller has to end the wait by itself.
    caller.Board().Stall();
    EXPECT_EQ(StatusOf(caller.AwaitLog(poll)), -647);

    Offer({MakePage(5, 1)});
    caller.Send("5550100", "A.PCX", MakePcx(MakePage(5, 1)));
    ASSERT_TRUE(holder.RunUntil([&] { return holder.Board().InCall(); }));
    holder.RunTicks(80);  // The greetings are over, and no page has begun.
    holder.Board().Stall();
    const pc::Time start = clock.now();
    ASSERT_TRUE(holder.RunUntil([&] { return !holder.Board().InCall(); }));
    // The holder gives up after five minutes, give or take 60 ticks, or about three seconds.
    EXPECT_NEAR((clock.now() - start) / pc::kTick, 5460, 60);
    // This is the second offer, hence slot 2. It is still a task, because the call was a fax for
    // the holder and not a poll.
    EXPECT_EQ(holder.QueueFile("2.TSK").header.previousStatus, Status::RemoteWillSend);
}

}  // namespace
}  // namespace support
