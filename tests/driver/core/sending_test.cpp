/*
 * Sends whole faxes through the scripted PC and compares what its back end received with what went
 * in. `Task` writes the files to the drive and builds a control file, `PagesOf` runs the job to
 * its log entry and returns the pages of the last call. Pictures are compared row by row, while
 * text is read back from the pixels with a test font. The failure tests look at the status code in
 * the log, and at whether a call was made at all.
 */
#include "formats/font_file.h"
#include "tests/driver/core/core_test.h"

namespace driver {
namespace {

class Sending : public testing::Test {
protected:
    // The names count from DOC0 in each call, so a new task overwrites the files of the one
    // before. A test that needs both must finish the first job before it builds the second.
    ControlFile Task(const std::vector<Bytes>& files) {
        Lines paths;
        for (const Bytes& file : files) {
            paths.push_back("DOC" + std::to_string(paths.size()));
            pc.drive.Write(paths.back(), file);
        }
        return ControlFile::Task("5551234", paths);
    }

    ControlFile TextTask(std::string_view text) { return Task({BytesFrom(text)}); }

    // The reference points into the script's list of calls, so use it before the next job adds a
    // call. The log stays in `log` for further checks. The status check does not stop the test,
    // since a fatal assertion needs a function that returns void.
    const std::vector<Page>& PagesOf(const ControlFile& task) {
        log = pc.Complete(task);
        EXPECT_EQ(log.status(), Status::Ok);
        return pc.script.calls.at(pc.script.calls.size() - 1).pages;
    }

    ScriptedPc pc;
    ControlFile log;
};

TEST_F(Sending, PicturesGoPixelForPixelInTableOrder) {
    pc.Install();
    const std::vector<Page> pages{MakePage(40, 1), MakePage(9, 2), MakePage(30, 3), MakePage(5, 4)};
    Bytes dcx = MakeDcx({pages[3], pages[2], pages[1]});
    // A DCX starts with a 4-byte mark and then a table of 4-byte offsets. Swapping bytes 4 to 7
    // with 12 to 15 exchanges the first and third entry, so the table now leads to pages 1, 2 and
    // 3 although they are stored as 3, 2 and 1.
    std::swap_ranges(&dcx[4], &dcx[8], &dcx[12]);

    EXPECT_EQ(PagesOf(Task({MakePcx(pages[0]), dcx})), pages);
    EXPECT_EQ(log.records[0].fileType, FileType::Pcx);
    EXPECT_EQ(log.records[1].fileType, FileType::Dcx);
    EXPECT_EQ(log.header.fileIndex, 2);
}

TEST_F(Sending, NormalResolutionDropsEverySecondRowAndOtherWidthsAreFitted) {
    pc.Install();
    // Makes a PCX with zero bytes for pixels, which are black there, while a fax row has its bits
    // set for black. Only the low byte of the row size is written, so `bytesPerLine` must stay
    // below 256. The remaining header fields are zero, and equal values for the first and last row
    // mean a height of one.
    const auto blackPcx = [](uint16_t bytesPerLine, size_t rows) {
        Bytes file(BytesOf(PcxHeader{}).size() + bytesPerLine * rows);
        file[0] = 10;
        file[66] = LowByte(bytesPerLine);
        return file;
    };
    const Page page = MakePage(5, 1);
    ControlFile task = Task({MakePcx(page), blackPcx(100, 3), blackPcx(240, 2)});
    task.header.transferType = TransferType::Normal;

    Scanline narrow{}, wide{};
    std::fill_n(narrow.begin(), 100, 0xFF);
    wide.fill(0xFF);
    // Of the five rows, 0, 2 and 4 remain. The narrow picture keeps its 100 bytes at the left with
    // white after them, and the one of 240 bytes is cut to the width of a scanline.
    EXPECT_THAT(PagesOf(task), ElementsAre(Page{page[0], page[2], page[4]}, Page{narrow}, Page{wide}));
}

TEST_F(Sending, TiffStripsAndBinaryFilesPassUnchanged) {
    pc.Install();
    const std::vector<Bytes> strips{Bytes(1300, 1), Bytes(7, 2)};
    PagesOf(Task({MakeTiff(strips)}));
    // Each strip arrives as a page of its own, with its bytes as they are in the file.
    EXPECT_EQ(pc.script.calls[0].rawPages, strips);

    ControlFile task = Task(strips);
    task.header.transferType = TransferType::BinaryFile;
    // Even with a cover asked for, the binary files received are the two strips and nothing else.
    task.header.coverFlag = CoverFlag::Full;
    pc.Complete(task);
    EXPECT_EQ(pc.script.binaryFiles, strips);
}

TEST_F(Sending, TextIsLaidOutInColumnsAndNoLineIsDropped) {
    pc.Install();
    // The literal is split after `\x01` because the `c` would otherwise be read as one more hex
    // digit.
    const auto& pages =
        PagesOf(TextTask("a\tb\r\n\x01"
                         "c\n" +
                         std::string(90, 'x') + "\nopen\fnext\nlast"));
    ASSERT_EQ(pages.size(), 2);
    // The tab leads to column 8, the control character becomes a blank, and the 90 letters are cut
    // to 82. The form feed ends the page after "open", and "last" counts as a line without a line
    // feed.
    EXPECT_THAT(ReadTestFont(pages[0]), ElementsAre("a       b", " c", std::string(82, 'x'), "open"));
    EXPECT_THAT(ReadTestFont(pages[1]), ElementsAre("next", "last"));
    EXPECT_EQ(pages[0].size(), 33 + 33 + 32 + 33);

    // The tab after 130 letters leads to column 136, beyond the 132 of the line, so the `z` is not
    // printed.
    ControlFile wide = TextTask(std::string(140, 'x') + "\n" + std::string(130, 'y') + "\tz\n");
    wide.records[0].textSize = TextSize::Columns132;
    EXPECT_THAT(ReadTestFont(PagesOf(wide).at(0), true), ElementsAre(std::string(132, 'x'), std::string(130, 'y')));
}

TEST_F(Sending, EachPageGetsItsHeaderAndFill) {
    pc.Install("header=enable\ndateformat=mm/dd/yy\ntimeformat=12\nfillpage=enable");
    ControlFile task = TextTask(NumberedLines(60));
    task.header.transferType = TransferType::Normal;
    const auto& pages = PagesOf(task);

    ASSERT_EQ(pages.size(), 2);
    // The scripted clock stands at 14:07 on 5 March 1996, which this format shows as 02:07 PM.
    const std::string header = "03/05/96        02:07 PM        Head Office                    \x7F Page ";
    EXPECT_EQ(ReadTestFont(pages[0]).front(), header + "1 of 2");
    EXPECT_EQ(ReadTestFont(pages[0]).back(), "line 59");
    EXPECT_THAT(ReadTestFont(pages[1]), ElementsAre(header + "2 of 2", "line 60"));
    // The second page has just a header and one line, so nearly all of these rows are fill.
    EXPECT_EQ(pages[1].size(), 1089);

    // Without this font the page still goes out, but with no header line.
    pc.drive.Remove("FAX/FONTS/HI80BI.FNT");
    EXPECT_THAT(ReadTestFont(PagesOf(TextTask("alone\n")).at(0)), ElementsAre("alone"));
}

TEST_F(Sending, TheToFromHeaderCentresTheNames) {
    pc.Install("header=enable\nheaderformat=tofrom\ndateformat=dd:mm:yy");
    const std::string gap(16, ' ');
    EXPECT_EQ(ReadTestFont(PagesOf(TextTask("x")).at(0)).at(0),
              "05:03:96 14:07" + gap + "Head Office -> 5551234  " + gap + "\x7F 001/001");

    ControlFile task = TextTask("x");
    // Form feeds and line feeds in a name turn into blanks, so the header remains a single line
    // and the text follows on the next.
    task.header.toName = "A\fB\nC";
    EXPECT_THAT(ReadTestFont(PagesOf(task).at(0)), ElementsAre(testing::HasSubstr("-> A B C"), "x"));
}

TEST_F(Sending, TheCoverHasLogoLabelsAndText) {
    pc.drive.Write("LANG.INI", "An:\r\nVon:\r\n");
    // The text of `/S` takes the place of the second label, "Von:", and is cut to 14 characters,
    // "Sent by the fi". The first label still comes from LANG.INI, which is written before the
    // installation.
    pc.Install("", "/S:\"Sent by the firm of\"");
    const Page logo = MakePage(20, 1);
    pc.drive.Write("LOGO.PCX", MakePcx(logo));
    ControlFile task = TextTask("body");
    task.header.coverFlag = CoverFlag{7};
    task.header.logoPath = "LOGO.PCX";
    task.header.toName = "Ann";
    task.header.fromName = "Bob";
    // The 600 carriage returns make no lines, and the NUL ends the text, so only "Hello" is
    // printed.
    task.coverText = std::string(600, '\r') + "Hello" + '\0' + "hidden";

    const Page cover = PagesOf(task).at(0);
    const std::string rule(78, '=');
    EXPECT_EQ(Page(cover.begin(), cover.begin() + 20), logo);
    EXPECT_THAT(ReadTestFont({cover.begin() + 20, cover.end()}),
                ElementsAre(rule, "An: Ann", "Sent by the fi Bob", rule, "Hello"));

    task.header.coverFlag = CoverFlag::TextOnly;
    // This file is no picture. The cover goes out without a logo, and the log reports -5 instead
    // of success although the call was made.
    task.header.logoPath = "DOC0";
    pc.drive.Write("DOC0", std::string(200, 'x'));
    EXPECT_EQ(Code(pc.Complete(task).status()), -5);
    EXPECT_THAT(ReadTestFont(pc.script.calls.back().pages.at(0)), ElementsAre("Hello"));

    // An empty logo path is no error. Empty names take their label lines with them, which leaves
    // the two rules next to each other.
    task.header.coverFlag = CoverFlag::Full;
    task.header.logoPath = "";
    task.header.toName = "";
    task.header.fromName = "";
    EXPECT_EQ(pc.Complete(task).status(), Status::Ok);
    EXPECT_THAT(ReadTestFont(pc.script.calls.back().pages.at(0)), ElementsAre(rule, rule, "Hello"));
}

TEST_F(Sending, AFaxWithSomethingMissingIsNeverReportedAsSent) {
    const Bytes dcx = MakeDcx({MakePage(20, 1), MakePage(20, 2)});
    const Bytes tiff = MakeTiff({Bytes(900, 1)});
    const auto replace = [](const std::string& name, const Bytes& content) {
        // The capture copies name and content, since the parameters are gone by the time the
        // table's functions run.
        return [=](ScriptedPc& machine) { machine.drive.Write(name, content); };
    };
    // Different values of `spared` for one file let the failure strike at different points of the
    // job.
    const auto fail = [](FileCall call, const std::string& name, int spared) {
        return [=](ScriptedPc& machine) { machine.FailFrom(call, name, spared); };
    };
    const Bytes font = MakeTestFont();
    Bytes hugeFont = font;
    hugeFont[15] = 2;
    // A missing file gives -770, a file that is cut short or malformed -642, and a failing read or
    // write -773. The DCX of 10 bytes ends within the second entry of its table.
    const std::pair<std::function<void(ScriptedPc&)>, int> cases[] = {
        {[](auto& machine) { machine.drive.Remove("DOC1"); }, -770},
        {replace("DOC1", {dcx.begin(), dcx.begin() + 4200}), -642},
        {replace("DOC1", {dcx.begin(), dcx.begin() + 10}), -642},
        {replace("DOC2", {tiff.begin(), tiff.end() - 1}), -642},
        {fail(FileCall::Read, "DOC0", 0), -773},
        {fail(FileCall::Read, "DOC0", 2), -773},
        {fail(FileCall::Read, "DOC1", 1), -773},
        {fail(FileCall::Read, ".TSK", 2), -773},
        {fail(FileCall::Write, ".WRK", 3), -773},
        {[](auto& machine) { machine.drive.Remove("FAX/FONTS/HI80.FNT"); }, -770},
        {replace("FAX/FONTS/HI80.FNT", {font.begin(), font.begin() + 30}), -642},
        {replace("FAX/FONTS/HI80.FNT", hugeFont), -642},
    };
    for (int row = 0; const auto& [spoil, code] : cases) {
        SCOPED_TRACE(row++);
        ScriptedPc machine;
        machine.Install();
        machine.drive.Write("DOC0", NumberedLines(100));
        machine.drive.Write("DOC1", dcx);
        machine.drive.Write("DOC2", tiff);
        ControlFile task = ControlFile::Task("1", {"DOC0", "DOC1", "DOC2"});
        task.header.coverFlag = CoverFlag::TextOnly;
        task.coverText = "cover";
        // The line is held back until the damage is done. The files are thus whole while the
        // submit checks them, and fail only when the task is carried out.
        machine.script.lineReady = false;
        ASSERT_EQ(machine.Submit(task), 1);
        spoil(machine);
        machine.script.lineReady = true;
        machine.RunTicks(600);
        // A task whose control file cannot be read gets its log entry once it can.
        machine.dos.files.fault = nullptr;
        machine.RunTicks(600);
        EXPECT_EQ(Code(RecordAt<ControlHeader>(machine.drive.Read("FAX/QUEUE/1.LOG")).status), code);
        EXPECT_LE(machine.dos.files.OpenHandles(), 1);  // The font.
    }
}

TEST_F(Sending, AMissingFirstFileEndsTheJobWithoutACall) {
    pc.Install();
    pc.Submit(TextTask("x"));
    pc.drive.Remove("DOC0");
    EXPECT_EQ(Code(pc.AwaitLog(1).status()), -770);
    EXPECT_THAT(pc.script.calls, IsEmpty());
    // The transaction list writes the code in hexadecimal without its sign: 0302 is 770.
    EXPECT_THAT(pc.Transactions(), Contains("0 Cannot open data file DOC0 0302"));
}

TEST_F(Sending, SlowsDownWhileTheQueueIsBeingListed) {
    pc.drive.MakeDirectory("TMP");
    // Blanks around the name and the value are ignored, and `CASTMPX` is not taken for `CASTMP`:
    // the work file turns up in TMP.
    pc.dos.environment = {{"CASTMP ", " C:\\TMP"}, {"CASTMPX", "C:\\NONE"}};
    pc.Install();
    pc.Submit(TextTask(std::string(1500, '\r')));
    // A listing call comes every 18 ticks, about a second, and after twelve of them the job has
    // still not reached its call. Once the calls stop it finishes and removes its work file.
    for (int second = 0; second < 12; ++second) {
        pc.Cas(CasFunction::FindFirst);
        pc.RunTicks(18);
    }
    EXPECT_THAT(pc.script.calls, IsEmpty());
    EXPECT_EQ(pc.StatusOfLine(0).stateNumber, 9);
    EXPECT_THAT(pc.drive.List("TMP"), ElementsAre("0.WRK"));
    EXPECT_EQ(pc.AwaitLog(1).status(), Status::Ok);
    EXPECT_THAT(pc.drive.List("TMP"), IsEmpty());
}

TEST_F(Sending, AnAbortStopsAtTheEndOfThePage) {
    pc.Install("fillpage=enable");
    const std::vector<Page> pages(4, MakePage(200, 1));
    for (const Bytes& file : {MakeDcx(pages), MakeTiff({Bytes(4000, 1), Bytes(10, 2), Bytes(10, 3)})}) {
        pc.Submit(Task({file}));
        pc.Cas(CasFunction::FindFirst);  // So that the pump waits after its first block.
        ASSERT_TRUE(pc.RunUntil([&] { return pc.Line().state == TaskPumpData; }));
        // The abort arrives while the first page is on its way. That page is completed, and none
        // of those after it is begun, be they pictures or TIFF strips.
        EXPECT_EQ(pc.CasResult(CasFunction::AbortEvent), pc.Line().taskSlot);
        EXPECT_EQ(pc.AwaitLog(pc.Line().taskSlot).status(), Status::Aborted);
        EXPECT_EQ(pc.script.calls.back().rawPages.size(), 1);
    }
}

TEST_F(Sending, TheGlyphCacheKeepsWhatIsUsedMost) {
    pc.Install();
    int reads = 0;
    // The hook serves as a counter and lets each call through. It is set after the installation,
    // so font reads made there do not count.
    pc.dos.files.fault = [&](FileCall call, std::string_view path) {
        reads += call == FileCall::Read && path.ends_with(".FNT") ? 1 : 0;
        return dos::Error::None;
    };
    std::string fifty;
    for (char character = 'A'; fifty.size() < 50; ++character) fifty += character;

    // B is then the first of the least used: it goes for the 51st glyph, and is read again.
    const std::string text = "A" + fifty + "!" + "ACB";
    EXPECT_THAT(ReadTestFont(PagesOf(TextTask(text)).at(0)), ElementsAre(text));
    // One read that is not for a glyph, 50 for the different letters, one for "!" and one for the
    // second B.
    EXPECT_EQ(reads, 1 + 50 + 1 + 1);
}

}  // namespace
}  // namespace driver
