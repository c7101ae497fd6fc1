/*
 * Sends binary files between two simulated PCs and compares what the receiver stores with what was
 * put on the sender's drive. A test submits a job, lets simulated time pass while it awaits a log,
 * and then follows the records of the receiver's log to the stored files. The first file of a
 * reception is the sender's control file, so the files of the job start at index 1.
 */
#include <random>

#include "tests/driver/satisfaxtion/kildar_test.h"

namespace support {
namespace {

// The size is also the seed, so equal sizes give equal bytes. A test can call Noise(40000) a
// second time to get the expected content instead of keeping a copy.
Bytes Noise(size_t size) {
    std::minstd_rand random(size);
    Bytes bytes(size);
    for (uint8_t& byte : bytes) byte = random() >> 8;
    return bytes;
}

class FileTransfer : public KildarTest {
protected:
    using Files = std::vector<std::pair<std::string, Bytes>>;

    int Submit(const std::vector<std::string>& paths, EventType type = EventType::Send) {
        ControlFile task = ControlFile::Task("5550101", paths);
        task.header.transferType = TransferType::BinaryFile;
        task.header.eventType = type;
        return sender.Submit(task);
    }

    /// The sender's names and the contents.
    Files Received(int slot) {
        Files files;
        for (const FileTransferRecord& record : receiver.AwaitLog(slot).records) {
            // The path field holds the stored path, a NUL and then the sender's name, hence the +
            // 1 below.
            const std::string_view stored = record.path.view();
            // Only the part after the last backslash is looked up in the queue. Without a
            // backslash, npos + 1 is 0 and the whole name is kept.
            files.emplace_back(TextUpToNul(BytesOf(record.path).subspan(stored.size() + 1)),
                               receiver.drive.Read(FaxPc::InQueue(stored.substr(stored.rfind('\\') + 1))));
        }
        return files;
    }

    static std::vector<std::string> Names(const Files& files) {
        std::vector<std::string> names;
        for (const auto& [name, content] : files) names.push_back(name);
        return names;
    }

    // The order of these two members matters: the sender starts first and takes 5550100, which
    // leaves 5550101, the number in Submit, to the receiver.
    KildarPc& sender = Start();
    KildarPc& receiver = Start();
};

TEST_F(FileTransfer, FilesArriveByteForByteWithTheirNamesAfterTheControlFile) {
    const Files files{{"REPORT.TXT", BytesOfText("x")}, {"MEMO.DOC", Noise(300001)}, {"A.BIN", Noise(1024)}};
    sender.drive.Write("DATA/REPORT.TXT", files[0].second);
    sender.drive.Write("MEMO.DOC", files[1].second);
    sender.drive.Write("A.BIN", files[2].second);
    const std::vector<Message>& trace = Trace(sender.Board());

    const ControlFile sent = sender.AwaitLog(Submit({"C:\\data\\report.txt", "c:memo.doc", "a.bin"}));
    EXPECT_EQ(StatusOf(sent), 0);
    EXPECT_EQ(sent.header.pagesSent, 3U);
    // 300001 is 0x000493E1, so the second message carries the size of MEMO.DOC, low byte first.
    EXPECT_THAT(trace, testing::IsSupersetOf({Message{37, {0xFF, 2, 0, 0}}, Message{37, {0xE1, 0x93, 4, 0}}}));

    const Files received = Received(1);
    ASSERT_THAT(Names(received), ElementsAre("TALWYN_QDB", "REPORT.TXT", "MEMO.DOC", "A.BIN"));
    // The control file keeps the names as they were submitted, while the files arrive under bare
    // upper-case names.
    EXPECT_EQ(ControlFile::Parse(received[0].second).records.at(1).path.view(), "c:memo.doc");
    EXPECT_TRUE(Files(received.begin() + 1, received.end()) == files);
    EXPECT_EQ(StatusOf(receiver.QueueFile("1.RCV")), 0);
    EXPECT_EQ(receiver.QueueFile("1.RCV").header.remoteStationId.view(), "KILDAR 0");
}

TEST_F(FileTransfer, FilesCanBePolled) {
    sender.drive.Write("A.BIN", Noise(40000));
    const int offer = Submit({"A.BIN"}, EventType::PolledSend);
    sender.RunTicks(600);
    ControlFile poll = ControlFile::Task("5550100", {});
    poll.header.eventType = EventType::PolledReceive;

    EXPECT_TRUE(Received(receiver.Submit(poll)).at(1) == std::pair(std::string("A.BIN"), Noise(40000)));
    EXPECT_EQ(StatusOf(sender.AwaitLog(offer)), 0);
    EXPECT_EQ(receiver.EntryCount(QueueType::Task), 0);
}

TEST_F(FileTransfer, ASenderThatIsHeldUpBetweenFilesLosesNone) {
    sender.drive.Write("A.BIN", Noise(20000));
    sender.drive.Write("B.BIN", Noise(9000));
    const int slot = Submit({"A.BIN", "B.BIN"});
    // The loop below ends when the search finds no more tasks. It searches about once a second, so
    // the five-second pause is renewed until the job has left the queue.
    AwaitConnection(sender);
    // Each search of the queue makes the sender pause for five seconds after a block.
    while (sender.CasResult(CasFunction::FindFirst, {.cx = kCasAny}) == 0) sender.RunTicks(18);
    EXPECT_EQ(StatusOf(sender.AwaitLog(slot)), 0);
    EXPECT_TRUE(Received(1).at(2).second == Noise(9000));
}

TEST_F(FileTransfer, AMissingFileFailsTheJobWhateverTheCallDoes) {
    for (const bool first : {true, false}) {
        sender.drive.Write("A.BIN", Noise(100));
        sender.drive.Write("B.BIN", Noise(100));
        const std::vector<Message>& trace = Trace(sender.Board());
        const int slot = Submit({"A.BIN", "B.BIN"});
        // The file goes only after Submit, so the job meets the loss when it runs. Without A.BIN
        // nothing is dialled (no command 13); without B.BIN the call has already gone out.
        sender.drive.Remove(first ? "A.BIN" : "B.BIN");
        EXPECT_EQ(StatusOf(sender.AwaitLog(slot)), -770);
        EXPECT_EQ(Count(trace, 13), first ? 0U : 1U);
    }
}

TEST_F(FileTransfer, AFileThatIsCutOffIsNotReceivedAsWhole) {
    sender.drive.Write("A.BIN", Noise(100));
    sender.drive.Write("B.BIN", Noise(200000));
    for (const bool aborted : {true, false}) {
        // The slot is used on the receiver too: each job makes one entry on either PC, so the
        // numbers stay in step.
        const int slot = Submit({"A.BIN", "B.BIN"});
        AwaitConnection(sender);
        // About 33 seconds, enough for the 100 bytes of A.BIN but not for the 200000 of B.BIN, so
        // one file counts as sent.
        sender.RunTicks(600);
        if (aborted) {
            sender.Cas(CasFunction::AbortEvent);
        } else {
            exchange.DropCall(0);
        }
        EXPECT_EQ(StatusOf(sender.AwaitLog(slot)), aborted ? 5 : -1127);
        EXPECT_EQ(sender.AwaitLog(slot).header.pagesSent, 1U);
        EXPECT_THAT(Names(Received(slot)), ElementsAre("TALWYN_QDB", "A.BIN"));
        EXPECT_EQ(StatusOf(receiver.AwaitLog(slot)), -1127);
    }
}

}  // namespace
}  // namespace support
