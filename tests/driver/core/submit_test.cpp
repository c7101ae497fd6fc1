/*
 * Hands tasks to the driver and checks what it accepts, what it changes in them and which code a
 * refusal gives. A submit returns the slot number or a negative code, and the tests read the
 * queued control file of that slot or wait for its log entry. `LaterMemo` serves where the task
 * must still be in the queue to be read. The last tests submit a single file without a control
 * file, whose content is checked when it is sent, and send an old log entry again.
 */
#include "driver/core/queue/end_mark.h"
#include "tests/driver/core/core_test.h"

namespace driver {
namespace {

// Offsets in a file of `MakeTiff`: its first directory's entries and link.
constexpr size_t kCompressionValue = 10 + 12 + 8, kStripCount = 10 + 3 * 12 + 4, kNextDirectory = 10 + 6 * 12;

// Takes the file by value, so the caller's copy stays whole and can be patched again in another
// place. An offset beyond the end throws.
Bytes Patched(Bytes file, size_t offset, uint8_t value) {
    file.at(offset) = value;
    return file;
}

TEST(Submit, CountsThePagesOfEachKindOfFile) {
    const Page page = MakePage(2, 1);
    const struct {
        Bytes content;
        TextSize size;
        int withHeader, without;
    } cases[] = {
        {BytesFrom(NumberedLines(58)), {}, 1, 1},
        {BytesFrom(NumberedLines(60)), {}, 2, 1},
        {BytesFrom(NumberedLines(80)), TextSize::Columns132, 2, 1},
        {BytesFrom("\f"), {}, 2, 1},
        {MakePcx(page), {}, 1, 1},
        {MakeDcx(std::vector(300, page)), {}, 300, 300},
        {MakeTiff({{1}, {2}, {3}}), {}, 3, 3},
    };
    for (const bool header : {true, false}) {
        ScriptedPc pc;
        pc.Install(header ? "header=enable" : "");
        for (const auto& [content, size, withHeader, without] : cases) {
            ControlFile task = LaterMemo(pc);
            pc.drive.Write("MEMO.TXT", content);
            task.records[0].textSize = size;
            // A wrong count from the caller, which the driver must replace with its own.
            task.records[0].pageCount = 77;
            const ControlFile queued = pc.QueueFile(std::to_string(pc.Submit(task)) + ".TSK");
            EXPECT_EQ(queued.header.totalPages, header ? withHeader : without);
            EXPECT_EQ(queued.records[0].pageCount, queued.header.totalPages);
            EXPECT_EQ(queued.records[0].fileSize, content.size());
            EXPECT_EQ(queued.records[0].byteCount, content.size());
            // The scripted clock stands in 1996, so this date comes from the file and not from the
            // clock.
            EXPECT_GT(queued.records[0].fileDate.year(), 2020);
        }
    }
}

TEST(Submit, ResetsTheHeaderCountsTheCoverAndDeletesTheCallersFile) {
    ScriptedPc pc;
    pc.Install("header=enable");
    pc.drive.Write("LOGO.PCX", MakePcx(MakePage(100, 1)));
    ControlFile task = Memo(pc);
    task.header.status = Status::Aborted;
    task.header.retryCount = 2;
    task.header.totalPages = 9;
    task.header.coverFlag = CoverFlag::Full;
    // The path is in lower case, the file on the drive in upper case; the logo must be found even
    // so.
    task.header.logoPath = "logo.pcx";
    task.header.toName = "A";
    task.header.fromName = "B";
    // The first 45 lines and the 15 that the cover uses for itself make 60, the next 58 go on a
    // second page, and the memo is the third. Of those 15, the logo takes 4: its 100 scanlines are
    // one more than three lines of 33.
    task.coverText = NumberedLines(45 + 58);

    ASSERT_EQ(pc.Submit(task), 1);
    const ControlFile queued = pc.QueueFile("1.TSK");
    EXPECT_EQ(queued.status(), Status::Pending);
    EXPECT_EQ(queued.header.retryCount, 0);
    EXPECT_EQ(queued.header.coverLines, 15);
    EXPECT_EQ(queued.header.totalPages, 3);
    EXPECT_EQ(queued.header.date, FatDate::Of(1996, 3, 5));
    // This is the time of the submit on the scripted clock, with the seconds in the two-second
    // steps of a FAT time.
    EXPECT_EQ(queued.header.time, FatTime::Of(14, 7, 30));
    EXPECT_EQ(queued.coverText, task.coverText);
    // An accepted task takes the caller's control file with it; a refusal leaves it there.
    EXPECT_FALSE(pc.drive.Has("NEW.CTL"));
}

// Whatever the caller leaves in the reserved fields, the task never carries the driver's mark of an ended one, which
// lies in bytes 123 and 142 to 145; the other reserved bytes stay as they came.
TEST(Submit, ClearsTheEndMarkAndKeepsTheOtherReservedBytes) {
    ScriptedPc pc;
    pc.Install();
    std::vector<ReservedFill> fills = ReservedFills();
    // The null pointer stands for the hardest case: a mark made by `MarkEnded` itself, for the
    // slot the task is about to get.
    fills.push_back({"the mark of the slot that it gets", nullptr});
    uint16_t slot = 0;
    for (const auto& [name, next] : fills) {
        SCOPED_TRACE(name);
        ControlFile task = ControlFile::Parse(LaterMemo(pc).ToBytes());
        task.header.status = Status::Ok;
        if (next) {
            FillReserved(task.header, next);
        } else {
            // `slot` still holds the previous number here, so the next one is `slot + 1`. The
            // assertion below then counts it up, which works because each earlier task is still in
            // the queue.
            MarkEnded(task.header, slot + 1);
        }
        ASSERT_EQ(pc.Submit(task), ++slot);

        // The expectation is the caller's header with just the mark cleared. Only the reserved
        // fields are compared, since the driver rewrites others, such as the status.
        Bytes expected(BytesOf(task.header).begin(), BytesOf(task.header).end());
        std::fill_n(&expected[123], 1, 0);
        std::fill_n(&expected[142], 4, 0);
        const Bytes queued = pc.drive.Read(FaxPc::InQueue(std::to_string(slot) + ".TSK"));
        for (const auto& [offset, size] : kReservedHeaderFields) {
            EXPECT_TRUE(std::equal(&expected[offset], &expected[offset + size], &queued.at(offset))) << offset;
        }
    }
}

// The task's total has 32 bits, a file's own count only 16.
TEST(Submit, CountsMorePagesThanAFileRecordHolds) {
    ScriptedPc pc;
    pc.Install();
    ControlFile task = LaterMemo(pc);
    pc.drive.Write("MEMO.TXT", std::string(65537, '\f'));
    const ControlFile queued = pc.QueueFile(std::to_string(pc.Submit(task)) + ".TSK");
    EXPECT_EQ(queued.header.totalPages, 65537);
    // The count is cut to its low 16 bits: 65537 - 65536 = 1.
    EXPECT_EQ(queued.records[0].pageCount, 1);
}

TEST(Submit, GivesTheLogoALineForEachStartedThirtyThreeScanlines) {
    ScriptedPc pc;
    pc.Install();
    // The height is ymax - ymin + 1. Rows 0 to 32 are 33 scanlines and fit in one line, rows 0 to
    // 33 are 34 and need a second. With ymax below ymin the logo takes no line, and the task is
    // still accepted.
    const std::pair<std::pair<uint8_t, uint8_t>, int> cases[] = {{{0, 32}, 1}, {{0, 33}, 2}, {{10, 0}, 0}};
    for (const auto& [lines, coverLines] : cases) {
        Bytes logo = MakePcx(MakePage(1, 1));
        logo.at(6) = lines.first;    // ymin
        logo.at(10) = lines.second;  // ymax
        pc.drive.Write("LOGO.PCX", logo);
        ControlFile task = LaterMemo(pc);
        task.header.coverFlag = CoverFlag::TextOnly;
        task.header.logoPath = "LOGO.PCX";
        task.coverText = "note\n";
        const ControlFile queued = pc.QueueFile(std::to_string(pc.Submit(task)) + ".TSK");
        EXPECT_EQ(queued.header.coverLines, coverLines);
        // The cover and the memo, whatever the height of the logo.
        EXPECT_EQ(queued.header.totalPages, 2);
    }
}

TEST(Submit, ARefusalLeavesNothingBehind) {
    ScriptedPc pc;
    // Set before the installation. Without these two abilities the polled send and the binary
    // transfer in the table below are refused.
    pc.backEnd.profile.polling = pc.backEnd.profile.binaryFileTransfer = false;
    pc.Install("", "");
    const auto file = [&](FileType type, const Bytes& content) {
        // The content is copied because the function runs later, from the table. `pc` is captured
        // by reference, so that it writes to the drive of this very machine.
        return [&pc, type, content](ControlFile& task) {
            task.records[0].fileType = type;
            pc.drive.Write("MEMO.TXT", content);
        };
    };
    // The directory starts at 8 with a two-byte count, and its 12-byte entries follow from 10. The
    // patches below set the compression to 4, give the page two strips, or let the link to the
    // next directory lead back to 8, a chain without end. Although the task calls the file text,
    // it is tested as a TIFF.
    const Bytes tiff = MakeTiff({{1}});
    const std::pair<std::function<void(ControlFile&)>, int> cases[] = {
        {[](auto& task) { task.records.clear(); }, -522},
        {[](auto& task) { task.header.eventType = EventType::Received; }, -522},
        {[](auto& task) { task.header.eventType = EventType::PolledSend; }, -522},
        {[](auto& task) { task.header.transferType = TransferType::BinaryFile; }, -522},
        {[](auto& task) {
             // The length is given because the text goes on after the NUL, and the literal is
             // split because `\01` would be a single character. Digits after the NUL do not count,
             // which leaves a number without digits.
             task.header.phoneNumber = std::string_view(
                 "abc\0"
                 "1",
                 5);
         },
         -641},
        {[](auto& task) { task.records[0].path = "NONE.TXT"; }, -770},
        {[](auto& task) { task.records[0].path = "..\\..\\etc\\passwd"; }, -773},
        {file(FileType::Text, {}), -522},
        {file(FileType{4}, {1}), -522},
        {file(FileType::Pcx, MakeDcx({MakePage(1, 1)})), -642},
        {file(FileType::Dcx, MakeDcx({})), -642},
        {file(FileType::Tiff, BytesFrom("MM")), -642},
        {file(FileType::Text, Patched(tiff, kCompressionValue, 4)), -642},
        {file(FileType::Text, Patched(tiff, kStripCount, 2)), -642},
        {file(FileType::Text, Patched(tiff, kNextDirectory, 8)), -642},
        {[&](auto&) { pc.FailFrom(FileCall::Read, "MEMO.TXT", 1); }, -522},
        {[&](auto& task) {
             // The helper only returns a function, so it is called here at once, before the fault
             // is set.
             file(FileType::Dcx, MakeDcx({MakePage(1, 1)}))(task);
             pc.FailFrom(FileCall::Read, "MEMO.TXT", 1);
         },
         -522},
        {[&](auto&) { pc.dos.files.freeSpace = 400; }, -807},
    };
    for (int row = 0; const auto& [spoil, code] : cases) {
        SCOPED_TRACE(row++);
        // The old fault has to go first, as it would also hit this row; `Memo` then supplies a
        // fresh task. The free space is not restored here, so the row that limits it must stay the
        // last.
        pc.dos.files.fault = nullptr;
        ControlFile task = Memo(pc);
        spoil(task);
        EXPECT_EQ(pc.Submit(task), code);
        EXPECT_TRUE(pc.drive.Has("NEW.CTL"));
        // Nothing may remain of a refused task, neither its own file nor one begun for it.
        EXPECT_THAT(pc.QueueDirectory(), IsEmpty());
    }
    pc.dos.files.freeSpace.reset();
    // A control file with a single byte changed is refused as well. The queue status of 0 and the
    // closed handles then speak for all the refusals before it.
    pc.drive.Write("NEW.CTL", Patched(Memo(pc).ToBytes(), 11, 0));
    Bytes path = BytesFrom("NEW.CTL");
    EXPECT_EQ(pc.CasResult(CasFunction::SubmitTask, {.buffer = path}), -522);
    EXPECT_EQ(pc.CasResult(CasFunction::GetQueueStatus), 0);
    EXPECT_EQ(pc.dos.files.OpenHandles(), 0);
}

// A binary file arrives as it stands, so no test of its type refuses it: where one would, its pages count as text.
TEST(Submit, ABinaryFileTransferTakesAnyFile) {
    // It has enough of a PCX header to be taken for one, but is submitted as a DCX. Read as text,
    // its two form feeds make two pages.
    Bytes pcxLike(sizeof(PcxHeader));
    pcxLike.at(0) = 10;  // The manufacturer, and a line feed.
    pcxLike.at(66) = 1;  // Bytes a row.
    Append(pcxLike, BytesFrom("\f\f"));
    Bytes emptyDcx = MakeDcx({});
    Append(emptyDcx, BytesFrom("\f\f"));
    const struct {
        Bytes content;
        FileType type;
        std::optional<int> withoutTiff;  ///< Pages, where this build sends no TIFF.
        int withTiff;
    } cases[] = {
        // Files that the test of their type would refuse.
        {BytesFrom(std::string_view("II*\0\x08\0\0\0\f\f\f", 11)), FileType::Text, 3, 3},
        {MakeTiff({{1}, {2}}), FileType::Text, std::nullopt, 2},
        {emptyDcx, FileType::Text, 2, 2},
        {pcxLike, FileType::Dcx, 2, 2},
        {BytesFrom("a\n"), FileType::Pcx, 1, 1},
        {BytesFrom("MM\f"), FileType::Tiff, 1, 1},
        // Files that pass the test of their type.
        {MakePcx(MakePage(2, 1)), FileType::Text, 1, 1},
        {MakeDcx(std::vector(3, MakePage(1, 1))), FileType::Dcx, 3, 3},
        {BytesFrom(NumberedLines(61)), FileType::Text, 2, 2},
    };
    for (const bool tiff : {false, true}) {
        SCOPED_TRACE(tiff);
        ScriptedPc pc;
        pc.backEnd.profile.tiff = tiff;
        pc.Install();
        for (int row = 0; const auto& [content, type, withoutTiff, withTiff] : cases) {
            SCOPED_TRACE(row++);
            pc.drive.Write("FILE", content);
            ControlFile task = ControlFile::Task("123", {"FILE"});
            task.header.transferType = TransferType::BinaryFile;
            task.records[0].fileType = type;
            const int16_t slot = pc.Submit(task);
            EXPECT_GT(slot, 0);
            // The check above has already recorded the failure. Going on to the next row keeps the
            // rest of the table in the test.
            if (slot <= 0) continue;

            const FileTransferRecord queued = pc.QueueFile(std::to_string(slot) + ".TSK").records.at(0);
            EXPECT_EQ(queued.fileType, type);
            // An empty value, as in the row with a real TIFF, skips the comparison; the transfer
            // itself is still checked.
            if (const std::optional<int> pages = tiff ? withTiff : withoutTiff) {
                EXPECT_EQ(queued.pageCount, *pages);
            }
            EXPECT_EQ(pc.AwaitLog(slot).status(), Status::Ok);
            // Whatever the type and the count say, the bytes that arrive are those of the file.
            EXPECT_TRUE(pc.script.binaryFiles.back() == content);
        }
    }
}

TEST(Submit, AFullQueueRefuses) {
    ScriptedPc pc;
    pc.Install("queuesize=3");
    // With a size of 3 the queue takes two tasks and refuses the third.
    for (const int result : {1, 2, -516}) EXPECT_EQ(pc.Submit(LaterMemo(pc)), result);
}

// Covers the submit that needs no control file: one block holds the request and, right behind it,
// the cover text.
class SingleFile : public testing::Test {
protected:
    // Returns the slot or a negative code. The cover flag follows from whether there is a cover
    // text. The request must be filled in before it is copied to the block, and the sevens then
    // overwrite the number of 47 bytes and the tag of 64 from offset 118 on.
    int16_t Submit(ByteView content, const std::string& coverText = "") {
        pc.drive.Write("DOC", content);
        SingleFileRequest request{.coverFlag = coverText.empty() ? CoverFlag::None : CoverFlag::Full};
        request.path = "DOC";
        request.toName = "Ann";
        Bytes block(BytesOf(request).begin(), BytesOf(request).end());
        std::fill_n(&block[118], 47 + 64, '7');  // Neither the number nor the tag has a NUL.
        Append(block, TextBytes(coverText));
        return pc.CasResult(CasFunction::SubmitSingleFile, {.buffer = block});
    }

    ScriptedPc pc;
};

TEST_F(SingleFile, IsSentWithItsCover) {
    pc.Install();
    // An overlong cover text is refused at once, so the job after it is the first to make a call.
    EXPECT_EQ(Submit(BytesFrom("x"), std::string(65153, 'x')), -522);
    const ControlFile log = pc.AwaitLog(Submit(BytesFrom("body"), "note"));
    EXPECT_EQ(log.status(), Status::Ok);
    EXPECT_EQ(log.coverText, "note");
    EXPECT_EQ(log.records.at(0).fileSize, 4);
    const Script::Call& call = pc.script.calls.at(0);
    // All 47 characters are dialled. Reading stops at the end of the field and does not run on
    // into the tag, which also consists of sevens.
    EXPECT_EQ(call.phoneNumber, std::string(47, '7'));
    // The sender's name is empty and has no line, so only the recipient stands between the two
    // rules.
    EXPECT_THAT(ReadTestFont(call.pages.at(0)), ElementsAre(testing::_, "  To: Ann", testing::_, "note"));
    EXPECT_THAT(ReadTestFont(call.pages.at(1)), ElementsAre("body"));
}

TEST_F(SingleFile, IsCheckedWhenItIsSent) {
    pc.Install();
    const Bytes tiff = MakeTiff({{1}});
    // Each of these gets a slot, and the error appears only in the log. Clearing byte 4 takes away
    // the offset of the first directory, and the DCX has no pictures.
    for (const Bytes& bad : {Patched(tiff, kCompressionValue, 4), Patched(tiff, kStripCount, 2),
                             Patched(tiff, kNextDirectory, 8), Patched(tiff, 4, 0), MakeDcx({})}) {
        EXPECT_EQ(Code(pc.AwaitLog(Submit(bad)).status()), -642);
    }
    // The driver is removed and installed again so that it starts with the changed profile.
    ASSERT_EQ(pc.Run("/U"), 0);
    pc.backEnd.profile.tiff = false;
    pc.Install();
    EXPECT_EQ(Code(pc.AwaitLog(Submit(tiff)).status()), -522);
    // A task with a control file gets the same code from the submit itself, while the single file
    // above got it in its log.
    EXPECT_EQ(pc.Send("1", "DOC", tiff), -522);
    EXPECT_THAT(pc.script.calls, IsEmpty());
}

TEST(Submit, ALogEntryCanBeSentAgainWhileItsFilesExist) {
    ScriptedPc pc;
    pc.Install();
    pc.Complete(Memo(pc));
    // The entry in slot 1 stays, and the repeat becomes a new task in slot 2.
    ASSERT_EQ(pc.CasResult(CasFunction::ResubmitLog, {.bx = 1}), 2);
    EXPECT_EQ(pc.AwaitLog(2).records.at(0).pageCount, 1);
    pc.drive.Remove("MEMO.TXT");
    EXPECT_EQ(pc.CasResult(CasFunction::ResubmitLog, {.bx = 1}), -770);
    // The second attempt fails as its file is gone. It adds no task to the queue and leaves both
    // log entries in place.
    EXPECT_THAT(pc.QueueDirectory(), ElementsAre("1.LOG", "2.LOG", "TRANS.LST"));
}

}  // namespace
}  // namespace driver
