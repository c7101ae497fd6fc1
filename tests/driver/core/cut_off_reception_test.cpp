#include <memory>

#include "tests/driver/core/core_test.h"
#include "tests/support/picture.h"
#include "tests/support/shell.h"

namespace driver {
namespace {

using Kind = Received::Kind;
using namespace std::string_view_literals;

constexpr uint16_t kNoScanlineYet = 0xFFFF;

Bytes Rows(const Page& page) {
    const Bytes pcx = MakePcx(page);
    return {pcx.begin() + sizeof(PcxHeader), pcx.end()};
}

// What the receive stores of a page: its packed rows, each twice at normal resolution.
Bytes Stored(const Page& page, bool fine) {
    Bytes rows;
    for (const Scanline& row : page) {
        for (int copies = fine ? 1 : 2; copies > 0; --copies) Append(rows, Rows({row}));
    }
    return rows;
}

// The first bytes of a packed row, as a write that was cut short leaves them.
Bytes PartOfARow(unsigned seed, size_t count) {
    const Bytes row = Rows(MakePage(1, seed));
    return {row.begin(), row.begin() + static_cast<ptrdiff_t>(count)};
}

Page AsStored(const Page& page, bool fine) {
    Page stored;
    for (const Scanline& row : page) stored.insert(stored.end(), fine ? 1 : 2, row);
    return stored;
}

support::Picture PictureOf(const Page& page) {
    support::Picture picture(kScanlinePixels, static_cast<int>(page.size()));
    for (size_t y = 0; y < page.size(); ++y) {
        for (size_t x = 0; x < kScanlinePixels; ++x) {
            if ((page[y][x / 8] << x % 8 & 0x80) != 0) picture.Fill(static_cast<int>(x), static_cast<int>(y), 1, 1);
        }
    }
    return picture;
}

// Each page of the table, as netpbm reads it from its offset on.
std::vector<support::Picture> ReadWithNetpbm(const std::string& path, const Bytes& file) {
    const auto header = RecordAt<DcxHeader>(file);
    std::vector<support::Picture> pages;
    for (size_t i = 0; i < header.PageCount(); ++i) {
        const std::string command = "tail -c +" + std::to_string(header.pageOffsets[i] + 1) + " '" + path +
                                    "' | pcxtoppm -quiet | ppmtopgm | pgmtopbm -threshold";
        pages.push_back(support::Picture::AllFromPbm(support::OutputOf(command)).at(0));
    }
    return pages;
}

// The pages as the image library's `totiff` makes them into a TIFF, read by libtiff.
std::vector<support::Picture> ReadWithTotiff(const std::string& path) {
    return support::Picture::AllFromPbm(support::OutputOf("cd \"$(dirname '" + path +
                                                          "')\" && " PROGRAMS "/totiff \"$(basename '" + path +
                                                          "')\" CHECK.TIF && tifftopnm -quiet -respectfillorder "
                                                          "CHECK.TIF && rm CHECK.TIF"));
}

std::deque<Script::Arrival> FileArrivals() {
    return {{Kind::FileName, BytesFrom("A.TXT\0"sv)},
            {Kind::FileData, BytesFrom("whole")},
            {Kind::Boundary},
            {Kind::FileName, BytesFrom("B.TXT\0"sv)},
            {Kind::FileData, BytesFrom("cut")}};
}

// A reception that the driver's stop cut off, and the next installation on the same drive.
class CutOff : public testing::Test {
protected:
    CutOff() { pc->Install(); }

    // Line 0 goes into the reception, by a poll that a task asks for, or by a call that comes in.
    void Begin(StateHandler reception, bool polled) {
        if (polled) {
            ControlFile task = ControlFile::Task("123", {});
            task.header.eventType = EventType::PolledReceive;
            pc->script.polledReception = reception;
            ASSERT_EQ(pc->Submit(task), 1);
        } else {
            pc->Line().ClearEvent();
            pc->Enter(reception);
        }
    }

    // Line 0 takes the arrivals, which do not end its call, and then the PC stops dead.
    void ReceiveAndStop(StateHandler reception, std::deque<Script::Arrival> arrivals, bool polled, bool fine = true) {
        pc->Line().fineReceived = fine;
        pc->script.arrivals = std::move(arrivals);
        Begin(reception, polled);
        ASSERT_TRUE(pc->RunUntil([&] { return pc->script.arrivals.empty() && pc->Line().receiveSlot == 1; }));
        pc->RunTicks(20);
        // While a fax is received, its .RCV holds a record beyond its file count.
        ASSERT_EQ(RecordAt<ControlHeader>(pc->drive.Read(FaxPc::InQueue("1.RCV"))).status, Status::Receiving);
    }

    // Line 0 takes a whole call, and the PC stops dead at a write of the call's end, by default the one that is to
    // give the .RCV its final header: the disk keeps what was written before.
    void ReceiveAndStopAtTheEnd(StateHandler reception, std::deque<Script::Arrival> arrivals, bool polled,
                                const std::string& file = "1.RCV", int spared = 0) {
        pc->Line().fineReceived = true;
        pc->script.arrivals = std::move(arrivals);
        pc->dos.files.fault = [=, this, stopped = false](dos::FileCall call, std::string_view path) mutable {
            const bool callEnded = pc->script.arrivals.empty();
            const bool write = callEnded && call == dos::FileCall::Write && path.ends_with("\\" + file);
            stopped = stopped || (write && spared-- <= 0);
            return stopped ? dos::Error::AccessDenied : dos::Error::None;
        };
        Begin(reception, polled);
        ASSERT_TRUE(pc->RunUntil([&] { return pc->script.arrivals.empty(); }));
        pc->RunTicks(20);
        ASSERT_EQ(RecordAt<ControlHeader>(pc->drive.Read(FaxPc::InQueue("1.RCV"))).status, Status::Receiving);
    }

    // What the installation leaves, before any line runs.
    void Restart() {
        const std::shared_ptr<ScratchDirectory> drive = pc->sharedDrive;
        pc.reset();
        pc = std::make_unique<ScriptedPc>(pc::Equipment{.switchedOnAt = kAfternoon}, drive);
        pc->Configure();
        ASSERT_EQ(pc->Run("/L"), 0);
    }

    // An installation that the PC's stop cuts off at a write, from which on the disk keeps nothing more. False when
    // it made fewer writes.
    bool RestartStoppedAtWrite(int write) {
        const std::shared_ptr<ScratchDirectory> drive = pc->sharedDrive;
        pc.reset();
        pc = std::make_unique<ScriptedPc>(pc::Equipment{.switchedOnAt = kAfternoon}, drive);
        pc->Configure();
        auto stopped = std::make_shared<bool>(false);
        pc->dos.files.fault = [=](dos::FileCall call, std::string_view) mutable {
            *stopped = *stopped || (call == dos::FileCall::Write && write-- == 0);
            return *stopped ? dos::Error::AccessDenied : dos::Error::None;
        };
        pc->Run("/L");
        return *stopped;
    }

    // The fax in slot 1 holds these pages, as each of the three readers reads them.
    void ExpectDcx(const std::vector<Page>& pages) {
        const std::string dcx = FaxPc::InQueue("1.DCX");
        const Bytes file = pc->drive.Read(dcx);
        EXPECT_EQ(ReadDcx(file), pages);
        std::vector<support::Picture> pictures;
        pictures.reserve(pages.size());
        for (const Page& page : pages) pictures.push_back(PictureOf(page));
        EXPECT_EQ(ReadWithNetpbm(pc->drive.PathOf(dcx), file), pictures);
        EXPECT_EQ(ReadWithTotiff(pc->drive.PathOf(dcx)), pictures);
    }

    void ExpectEntries(const std::vector<uint16_t>& tasks, const std::vector<uint16_t>& received) {
        EXPECT_EQ(pc->Slots(QueueType::Task), tasks);
        EXPECT_EQ(pc->Slots(QueueType::Receive), received);
        EXPECT_EQ(pc->Slots(QueueType::Log), received);
        EXPECT_EQ(pc->EntryCount(QueueType::Receive), received.size());
        EXPECT_EQ(pc->EntryCount(QueueType::Log), received.size());
    }

    // A completed event in slot 1, in both queues, with a .LOG that is a copy of its .RCV.
    ControlFile ExpectCompleted(EventType eventType) {
        ControlFile event = pc->QueueFile("1.RCV");
        EXPECT_EQ(Code(event.status()), -647);
        EXPECT_EQ(event.header.eventType, eventType);
        EXPECT_EQ(pc->drive.Read(FaxPc::InQueue("1.LOG")), pc->drive.Read(FaxPc::InQueue("1.RCV")));
        EXPECT_THAT(pc->Transactions(), Contains("InstallDriver completed reception 1"));
        ExpectEntries({}, {1});
        return event;
    }

    std::unique_ptr<ScriptedPc> pc = std::make_unique<ScriptedPc>();
};

TEST_F(CutOff, AFaxKeepsItsWholeScanlinesAndIsCompleted) {
    const Bytes partOfARow = PartOfARow(9, 5);
    const struct {
        const char* name;
        bool fine;
        std::vector<Page> pages;  ///< Those that arrive whole.
        std::deque<Script::Arrival> after;
        Bytes appended;  ///< What a write that the stop cut short left behind the last of them.
    } cases[] = {
        {"fine pages", true, {MakePage(30, 1), MakePage(7, 2)}, {}, {}},
        {"normal resolution", false, {MakePage(3, 3)}, {}, {}},
        {"a scanline cut short", true, {MakePage(5, 4), MakePage(4, 5)}, {}, partOfARow},
        {"a page without a whole scanline",
         true,
         {MakePage(5, 6)},
         {{Kind::Boundary}, {Kind::PageData, partOfARow}},
         {}},
        {"normal resolution, and a page without a whole scanline",
         false,
         {MakePage(2, 7)},
         {{Kind::Boundary}, {Kind::PageData, partOfARow}},
         {}},
    };
    for (const auto& [name, fine, pages, after, appended] : cases) {
        SCOPED_TRACE(name);
        auto arrivals = FaxArrivals(pages, false);
        arrivals.insert(arrivals.end(), after.begin(), after.end());
        ReceiveAndStop(TaskReceiveDcx, arrivals, false, fine);
        std::vector<Page> expected;
        size_t size = sizeof(DcxHeader);
        for (const Page& page : pages) {
            expected.push_back(AsStored(page, fine));
            size += sizeof(PcxHeader) + Stored(page, fine).size();
        }
        const std::string dcx = FaxPc::InQueue("1.DCX");
        EXPECT_EQ(
            RecordAt<PcxHeader>(pc->drive.Read(dcx), size - Stored(pages.back(), fine).size() - sizeof(PcxHeader)).ymax,
            after.empty() ? kNoScanlineYet : expected.back().size() - 1);
        Bytes file = pc->drive.Read(dcx);
        Append(file, appended);
        pc->drive.Write(dcx, file);
        Restart();

        file = pc->drive.Read(dcx);
        EXPECT_EQ(file.size(), size);
        EXPECT_EQ(RecordAt<DcxHeader>(file).PageCount(), pages.size());
        EXPECT_EQ(ReadDcx(file), expected);
        std::vector<support::Picture> pictures;
        pictures.reserve(expected.size());
        for (const Page& page : expected) pictures.push_back(PictureOf(page));
        EXPECT_EQ(ReadWithNetpbm(pc->drive.PathOf(dcx), file), pictures);

        const ControlFile event = ExpectCompleted(EventType::Received);
        EXPECT_EQ(event.header.transferType, TransferType::Fine);
        EXPECT_EQ(event.header.totalPages, pages.size());
        ASSERT_EQ(event.records.size(), 1);
        EXPECT_EQ(event.records[0].fileType, FileType::Dcx);
        EXPECT_EQ(event.records[0].path.view(), "c:\\fax\\QUEUE\\1.DCX");
        EXPECT_EQ(event.records[0].pageCount, pages.size());
        pc = std::make_unique<ScriptedPc>();
        pc->Install();
    }
}

// As for a call that ends before its first page: a reception must not keep a slot that holds no fax.
TEST_F(CutOff, AFaxWithoutAWholeScanlineLeavesNothing) {
    const struct {
        const char* name;
        bool polled;
        std::deque<Script::Arrival> arrivals;
    } cases[] = {
        {"nothing arrived", false, {}},
        {"a page began", false, {{Kind::Boundary}}},
        {"part of a scanline", false, {{Kind::Boundary}, {Kind::PageData, PartOfARow(1, 9)}}},
        {"a poll that fetched no scanline", true, {{Kind::Boundary}}},
    };
    for (const auto& [name, polled, arrivals] : cases) {
        SCOPED_TRACE(name);
        ReceiveAndStop(TaskReceiveDcx, arrivals, polled);
        Restart();
        // A poll that brought nothing is tried again.
        const Lines left = polled ? Lines{"1.TSK", "TRANS.LST"} : Lines{"TRANS.LST"};
        EXPECT_EQ(pc->QueueDirectory(), left);
        ExpectEntries(polled ? std::vector<uint16_t>{1} : std::vector<uint16_t>{}, {});
        EXPECT_THAT(pc->Transactions(), Contains("InstallDriver deleted reception 1"));
        if (!polled) {
            EXPECT_EQ(pc->Submit(LaterMemo(*pc)), 1);
        }
        pc = std::make_unique<ScriptedPc>();
        pc->Install();
    }
}

// A file that a failed delete left in the slot, of an event before the reception or after it, costs the reception
// none of its pages: the sender may have logged them as sent.
TEST_F(CutOff, AReceptionBesideAnotherEventsFileKeepsItsPages) {
    enum class Beside { OlderLogOfATask, LaterLogOfATask, Task, TaskWithoutItsRecord };
    const Page page = MakePage(4, 1);
    for (const bool atTheEnd : {false, true}) {
        for (const Beside beside :
             {Beside::OlderLogOfATask, Beside::LaterLogOfATask, Beside::Task, Beside::TaskWithoutItsRecord}) {
            SCOPED_TRACE(testing::Message() << atTheEnd << " " << static_cast<int>(beside));
            // At the end, the call's .LOG is whole, and the stop comes before the .RCV's final header.
            if (atTheEnd) {
                ReceiveAndStopAtTheEnd(TaskReceiveDcx, FaxArrivals({page}), false);
            } else {
                ReceiveAndStop(TaskReceiveDcx, FaxArrivals({page}, false), false);
            }
            ControlFile task = LaterMemo(*pc);
            task.header.status = Status::Ok;
            const bool later = beside == Beside::LaterLogOfATask;
            task.header.date = later ? FatDate::Of(2030, 1, 1) : FatDate::Of(1990, 1, 1);
            const Bytes taskBytes = task.ToBytes();
            switch (beside) {
                case Beside::OlderLogOfATask:
                case Beside::LaterLogOfATask:
                    if (!atTheEnd) pc->drive.Write(FaxPc::InQueue("1.LOG"), taskBytes);
                    break;
                case Beside::Task: pc->drive.Write(FaxPc::InQueue("1.TSK"), taskBytes); break;
                case Beside::TaskWithoutItsRecord:
                    pc->drive.Write(FaxPc::InQueue("1.TSK"),
                                    ByteView(taskBytes).first(RecordAt<ControlHeader>(taskBytes).firstRecordOffset));
                    break;
            }
            Restart();
            const ControlFile event = pc->QueueFile("1.RCV");
            EXPECT_EQ(Code(event.status()), atTheEnd ? 0 : -647);
            ASSERT_EQ(event.records.size(), 1);
            EXPECT_EQ(event.records[0].pageCount, atTheEnd ? 0 : 1);
            ExpectDcx({page});
            EXPECT_THAT(pc->Transactions(), Contains("InstallDriver completed reception 1"));
            EXPECT_EQ(pc->Slots(QueueType::Receive), std::vector<uint16_t>{1});
            // A later event's entry is its own; the reception's takes the place of an older one.
            if (later && !atTheEnd) {
                EXPECT_EQ(pc->drive.Read(FaxPc::InQueue("1.LOG")), taskBytes);
            } else {
                EXPECT_EQ(pc->drive.Read(FaxPc::InQueue("1.LOG")), pc->drive.Read(FaxPc::InQueue("1.RCV")));
            }
            // A task file that describes no task is dropped; one that does is left to the rebuild.
            EXPECT_EQ(pc->drive.Has(FaxPc::InQueue("1.TSK")), beside == Beside::Task);
            pc = std::make_unique<ScriptedPc>();
            pc->Install();
        }
    }
}

// A whole .LOG of an older fax that stayed in the slot is not the reception's: the reception is completed from its
// own pages. So also when the stop came at the call's end, after the last page got its height and before the call's
// own .LOG, where that older .LOG looks like the entry that the call's end would have written.
TEST_F(CutOff, AnOlderFaxsLogIsNotTheReceptions) {
    std::vector<Page> pages;
    for (unsigned seed = 0; seed < 3; ++seed) pages.push_back(MakePage(3 + seed, seed));
    for (const bool atTheEnd : {false, true}) {
        SCOPED_TRACE(atTheEnd);
        pc->Line().fineReceived = true;
        pc->Receive(TaskReceiveDcx, FaxArrivals({MakePage(3, 11), MakePage(2, 12)}));
        const Bytes older = pc->drive.Read(FaxPc::InQueue("1.LOG"));
        for (const QueueType queue : {QueueType::Log, QueueType::Receive}) {
            ASSERT_EQ(pc->CasResult(CasFunction::DeleteFile, {.bx = 1, .dx = static_cast<uint16_t>(queue)}), 0);
        }
        pc->RunTicks(100);
        if (atTheEnd) {
            ReceiveAndStopAtTheEnd(TaskReceiveDcx, FaxArrivals(pages), false, "1.LOG");
        } else {
            ReceiveAndStop(TaskReceiveDcx, FaxArrivals(pages, false), false);
        }
        pc->drive.Write(FaxPc::InQueue("1.LOG"), older);
        Restart();

        ExpectDcx(pages);
        const ControlFile event = ExpectCompleted(EventType::Received);
        EXPECT_EQ(event.header.totalPages, 3);
        ASSERT_EQ(event.records.size(), 1);
        EXPECT_EQ(event.records[0].pageCount, 3);
        pc = std::make_unique<ScriptedPc>();
        pc->Install();
    }
}

// A stop at any write of the installation's completion: the next installation completes the fax the same way, and
// leaves nothing after the last whole scanline.
TEST_F(CutOff, AStopWithinTheCompletionCompletesTheSameWayNextTime) {
    const Bytes partOfARow = PartOfARow(9, 5);
    const struct {
        const char* name;
        std::deque<Script::Arrival> after;
        Bytes appended;
    } cases[] = {
        {"a scanline cut short", {}, partOfARow},
        {"a page without a whole scanline", {{Kind::Boundary}, {Kind::PageData, partOfARow}}, {}},
    };
    const std::vector<Page> pages{MakePage(5, 4), MakePage(4, 5)};
    for (const auto& [name, after, appended] : cases) {
        bool stopped = true;
        for (int write = 0; stopped; ++write) {
            SCOPED_TRACE(testing::Message() << name << ", stopped at write " << write);
            auto arrivals = FaxArrivals(pages, false);
            arrivals.insert(arrivals.end(), after.begin(), after.end());
            ReceiveAndStop(TaskReceiveDcx, arrivals, false);
            const std::string dcx = FaxPc::InQueue("1.DCX");
            Bytes file = pc->drive.Read(dcx);
            Append(file, appended);
            pc->drive.Write(dcx, file);
            stopped = RestartStoppedAtWrite(write);
            Restart();

            ExpectDcx(pages);
            // A stop may have kept the line of TRANS.LST from being written.
            const ControlFile event = pc->QueueFile("1.RCV");
            EXPECT_EQ(Code(event.status()), -647);
            EXPECT_EQ(event.header.totalPages, pages.size());
            EXPECT_EQ(pc->drive.Read(FaxPc::InQueue("1.LOG")), pc->drive.Read(FaxPc::InQueue("1.RCV")));
            ExpectEntries({}, {1});
            pc = std::make_unique<ScriptedPc>();
            pc->Install();
        }
    }
}

// A completion that gave the last page its height before it cut the file, and was stopped between the two, left the
// rest of a scanline behind a page that has its height: the next installation cuts it off.
TEST_F(CutOff, ARestBehindALastPageThatHasItsHeightIsCutOff) {
    const std::vector<Page> pages{MakePage(5, 4), MakePage(4, 5)};
    ReceiveAndStop(TaskReceiveDcx, FaxArrivals(pages, false), false);
    const std::string dcx = FaxPc::InQueue("1.DCX");
    Bytes file = pc->drive.Read(dcx);
    const size_t whole = file.size();
    const size_t last = whole - Stored(pages.back(), true).size() - sizeof(PcxHeader);
    PcxHeader header = RecordAt<PcxHeader>(file, last);
    ASSERT_EQ(header.ymax, kNoScanlineYet);
    header.ymax = static_cast<uint16_t>(pages.back().size() - 1);
    std::ranges::copy(BytesOf(header), file.begin() + static_cast<std::ptrdiff_t>(last));
    Append(file, PartOfARow(9, 5));
    pc->drive.Write(dcx, file);
    Restart();

    EXPECT_EQ(pc->drive.Read(dcx).size(), whole);
    ExpectDcx(pages);
    const ControlFile event = ExpectCompleted(EventType::Received);
    EXPECT_EQ(event.header.totalPages, pages.size());
}

TEST_F(CutOff, APolledFaxTakesItsTaskAlong) {
    const Page page = MakePage(4, 1);
    ReceiveAndStop(TaskReceiveDcx, FaxArrivals({page}, false), true);
    Restart();
    EXPECT_FALSE(pc->drive.Has(FaxPc::InQueue("1.TSK")));
    ExpectCompleted(EventType::PolledReceive);
    EXPECT_EQ(ReadDcx(pc->drive.Read(FaxPc::InQueue("1.DCX"))), std::vector<Page>{page});
    pc->RunTicks(600);
    EXPECT_EQ(pc->script.calls.size(), 0);
}

// Only the files whose completion came have a record, and only those are the event's.
TEST_F(CutOff, AFileTransferKeepsTheFilesWithRecords) {
    for (const bool polled : {false, true}) {
        SCOPED_TRACE(polled);
        ReceiveAndStop(TaskReceiveBft, FileArrivals(), polled);
        Restart();
        const ControlFile event = ExpectCompleted(polled ? EventType::PolledReceive : EventType::Received);
        EXPECT_EQ(event.header.transferType, TransferType::BinaryFile);
        ASSERT_EQ(event.records.size(), 1);
        EXPECT_EQ(AsText(BytesOf(event.records[0].path)).substr(0, 27),
                  std::string("c:\\fax\\QUEUE\\1X0.BFT\0A.TXT\0", 27));
        EXPECT_EQ(pc->drive.ReadText(FaxPc::InQueue("1X0.BFT")), "whole");
        // The file that broke off has no record, and its sender sends it again.
        EXPECT_THAT(pc->QueueDirectory(), ElementsAre("1.LOG", "1.RCV", "1X0.BFT", "TRANS.LST"));
        pc = std::make_unique<ScriptedPc>();
        pc->Install();
    }
}

// The call's end writes the .LOG whole before the .RCV gets its final header: a stop between the two loses no log
// entry, and the call keeps its own status.
TEST_F(CutOff, AStopBetweenTheTwoWritesAtTheCallsEndLosesNothing) {
    const Page page = MakePage(3, 1);
    const struct {
        const char* name;
        StateHandler reception;
        std::deque<Script::Arrival> arrivals;
        bool polled;
    } cases[] = {
        {"a fax", TaskReceiveDcx, FaxArrivals({page}, false), false},
        {"a polled fax", TaskReceiveDcx, FaxArrivals({page}, false), true},
        {"files", TaskReceiveBft, FileArrivals(), false},
    };
    for (auto [name, reception, arrivals, polled] : cases) {
        SCOPED_TRACE(name);
        arrivals.push_back({Kind::CallEnded});
        ReceiveAndStopAtTheEnd(reception, arrivals, polled);
        Restart();

        const ControlFile event = pc->QueueFile("1.RCV");
        EXPECT_EQ(event.status(), Status::Ok);
        EXPECT_EQ(event.header.eventType, polled ? EventType::PolledReceive : EventType::Received);
        EXPECT_EQ(pc->drive.Read(FaxPc::InQueue("1.LOG")), pc->drive.Read(FaxPc::InQueue("1.RCV")));
        EXPECT_THAT(pc->Transactions(), Contains("InstallDriver completed reception 1"));
        EXPECT_FALSE(pc->drive.Has(FaxPc::InQueue("1.TSK")));
        ExpectEntries({}, {1});
        ASSERT_EQ(event.records.size(), 1);
        if (reception == TaskReceiveDcx) {
            const std::string dcx = FaxPc::InQueue("1.DCX");
            EXPECT_EQ(ReadDcx(pc->drive.Read(dcx)), std::vector<Page>{page});
            EXPECT_EQ(ReadWithNetpbm(pc->drive.PathOf(dcx), pc->drive.Read(dcx)),
                      std::vector<support::Picture>{PictureOf(page)});
        } else {
            EXPECT_EQ(pc->drive.ReadText(FaxPc::InQueue("1X0.BFT")), "whole");
        }
        pc = std::make_unique<ScriptedPc>();
        pc->Install();
    }
}

// A stop between the header and the record of the .LOG: the header is the call's, and so is its status.
TEST_F(CutOff, ALogEntryCutShortIsWrittenAnewWithTheCallsStatus) {
    const Page page = MakePage(3, 1);
    for (const StateHandler reception : {TaskReceiveDcx, TaskReceiveBft}) {
        const bool fax = reception == TaskReceiveDcx;
        SCOPED_TRACE(fax);
        auto arrivals = fax ? FaxArrivals({page}) : FileArrivals();
        if (!fax) arrivals.push_back({Kind::CallEnded});
        ReceiveAndStopAtTheEnd(reception, arrivals, false, "1.LOG", 1);
        ASSERT_EQ(pc->drive.Read(FaxPc::InQueue("1.LOG")).size(), sizeof(ControlHeader));
        Restart();

        const ControlFile event = pc->QueueFile("1.RCV");
        EXPECT_EQ(event.status(), Status::Ok);
        EXPECT_EQ(pc->drive.Read(FaxPc::InQueue("1.LOG")), pc->drive.Read(FaxPc::InQueue("1.RCV")));
        EXPECT_THAT(pc->Transactions(), Contains("InstallDriver completed reception 1"));
        ExpectEntries({}, {1});
        ASSERT_EQ(event.records.size(), 1);
        if (fax) {
            EXPECT_EQ(event.records[0].path.view(), "c:\\fax\\QUEUE\\1.DCX");
            ExpectDcx({page});
        } else {
            EXPECT_EQ(pc->drive.ReadText(FaxPc::InQueue("1X0.BFT")), "whole");
        }
        pc = std::make_unique<ScriptedPc>();
        pc->Install();
    }
}

// The application deleted the log entry of a fax that it keeps.
TEST_F(CutOff, ALogEntryDeletedOnPurposeStaysDeleted) {
    pc->Receive(TaskReceiveDcx, FaxArrivals({MakePage(3, 1)}));
    const Bytes event = pc->drive.Read(FaxPc::InQueue("1.RCV"));
    ASSERT_EQ(pc->CasResult(CasFunction::DeleteFile, {.bx = 1, .dx = static_cast<uint16_t>(QueueType::Log)}), 0);
    ASSERT_FALSE(pc->drive.Has(FaxPc::InQueue("1.LOG")));
    Restart();
    Restart();
    EXPECT_EQ(pc->drive.Read(FaxPc::InQueue("1.RCV")), event);
    EXPECT_FALSE(pc->drive.Has(FaxPc::InQueue("1.LOG")));
    EXPECT_EQ(pc->Slots(QueueType::Receive), std::vector<uint16_t>{1});
    EXPECT_EQ(pc->Slots(QueueType::Log), std::vector<uint16_t>{});
    EXPECT_EQ(pc->EntryCount(QueueType::Log), 0);
}

}  // namespace
}  // namespace driver
