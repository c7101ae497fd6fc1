/*
 * Sends faxes from line to line inside a modelled PC and compares what arrives with what was sent,
 * pixel for pixel. A test changes `setup`, starts the driver, queues a document in DCX, PCX, TIFF
 * or text form and waits for its log. It then decodes the newest received file and checks the
 * rows, the header fields or the commands a channel was given. Changes to `setup` count only
 * before the PC is switched on, and a command trace must be begun before the call it is to record.
 */
#include <set>

#include "tests/driver/brooktrout/morven_test.h"
#include "tests/support/shell.h"

namespace morven_test {
namespace {

// One way to fit the boards. `name` becomes the suffix of the test's name, so it must be unique
// and hold only letters, digits or underscores.
struct Wiring {
    const char* name;
    uint8_t subtype;
    uint8_t options;
    uint8_t irq;
    uint8_t dmaChannel;
};

class EveryWiring : public MorvenTest, public testing::WithParamInterface<Wiring> {
protected:
    EveryWiring() {
        setup = MorvenSetup(8);
        setup.system.deviceSubtype = GetParam().subtype;
        for (BrooktroutLineConfig& line : setup.lines) {
            line.head.present |= GetParam().options;
            line.irq = GetParam().irq;
            line.dmaChannel = GetParam().dmaChannel;
        }
        for (size_t line = 4; line < 8; ++line) setup.lines[line].head.transmit = 0;
    }

    // The rings of the eight lines lie on both sides of 20000h, where a DMA page of either size ends.
    void ExpectFourCallsAtOnce() {
        std::map<std::string, std::vector<Page>> sent;
        std::vector<int16_t> slots;
        for (unsigned call = 0; call < 4; ++call) {
            const std::string digits = "12" + std::to_string(call);
            // The last page has 70 to 73 rows depending on the call, so pages that strayed into
            // another call's file would not match.
            sent[digits] = {MakePage(150, call), MakePage(1, 10 + call), MakePage(70 + call, 20 + call)};
            slots.push_back(pc->Send(boards::Exchange::NumberOf(4 + call) + digits, digits, MakeDcx(sent[digits])));
        }
        for (size_t line = 0; line < 8; ++line) AwaitCall(line);
        // The loop above lets time run while it waits for each line, so an early call could have
        // ended by now. This second pass shows that all eight lines are busy at one moment.
        for (size_t line = 0; line < 8; ++line) EXPECT_TRUE(pc->rack.channel(line).inCall());

        for (unsigned call = 0; call < 4; ++call) {
            const ControlFile log = pc->AwaitLog(slots[call]);
            EXPECT_EQ(log.status(), Status::Ok);
            EXPECT_EQ(log.header.pagesSent, 3);
            EXPECT_EQ(log.header.remoteStationId.view(), "MORVEN " + std::to_string(4 + call));
        }
        AwaitRest();
        std::set<std::string> senders;
        for (const uint16_t slot : pc->Slots(QueueType::Receive)) {
            const ControlFile received = pc->QueueFile(std::to_string(slot) + ".RCV");
            EXPECT_EQ(received.status(), Status::Ok);
            EXPECT_EQ(received.header.totalPages, 3);
            EXPECT_EQ(received.records.at(0).pageCount, 3);
            // Files are matched by the digits that came with the call, as receptions may finish in
            // any order. Digits that were never dialled make `at` throw.
            EXPECT_TRUE(TrimmedPagesOf(received) == sent.at(std::string(received.header.didDigits.view())));
            senders.emplace(received.header.remoteStationId.view());
        }
        // The set is sorted, so the order of arrival doesn't matter here.
        EXPECT_THAT(senders, ElementsAre("MORVEN 0", "MORVEN 1", "MORVEN 2", "MORVEN 3"));
        EXPECT_EQ(pc->dos.files.OpenHandles(), 0);
    }
};

TEST_P(EveryWiring, EightLinesCarryPagesPixelForPixel) {
    Start();
    ExpectFourCallsAtOnce();
}

TEST_P(EveryWiring, AlsoWhenTheChannelsAreBusyAndAskForAttention) {
    // The ports exist only once the PC is on. `Start` keeps a PC that has no driver yet, so the
    // settings made below survive until the installation.
    SwitchOn();
    for (size_t line = 0; line < 8; ++line) {
        pc->Port(line).busyAfterEachCommand = 300us;
        pc->Port(line).attention = pc->Port(line).attentionAfterEachBlock = true;
    }
    Start();
    ExpectFourCallsAtOnce();
}

// The two word DMA rows use channels 5 and 7, which belong to the PC's 16-bit controller; the
// other rows stay on channels 0 to 4.
INSTANTIATE_TEST_SUITE_P(
    , EveryWiring,
    testing::Values(Wiring{"Subtype0Dma", 0, 0, 3, 0}, Wiring{"Subtype0Pieces", 0, kProgrammedIo, 5, 1},
                    Wiring{"Subtype1Dma", 1, 0, 7, 3}, Wiring{"Subtype1Pieces", 1, kProgrammedIo, 5, 4},
                    Wiring{"Subtype2Dma", 2, 0, 5, 1}, Wiring{"Subtype2Blocks", 2, kProgrammedIo, 9, 1},
                    Wiring{"Subtype3WordDma", 3, 0, 10, 5}, Wiring{"Subtype4WordDma", 4, 0, 15, 7},
                    Wiring{"Subtype5Pieces", 5, 0, 11, 1}),
    [](const auto& test) { return test.param.name; });

class Fax : public MorvenTest {
protected:
    /// Has libtiff's tools write the pages as one-dimensional T.4 with byte-aligned EOLs, bit 0 first.
    void WriteTiff(const std::vector<Page>& pages, const std::string& name) {
        std::string command = "cd " + pc->drive.path();
        std::string inputs;
        for (size_t i = 0; i < pages.size(); ++i) {
            // A raw PBM row of 1728 pixels is exactly 216 bytes, so rows follow each other without
            // padding.
            std::string image = "P4 1728 " + std::to_string(pages[i].size()) + "\n";
            for (const Scanline& row : pages[i]) image += AsText(row);
            pc->drive.Write(std::to_string(i) + ".pbm", image);
            command += " && ppm2tiff " + std::to_string(i) + ".pbm " + std::to_string(i) + ".tif";
            inputs += std::to_string(i) + ".tif ";
        }
        // The high row limit puts each page into one strip, and the inputs become the pages of one
        // file in the order given.
        OutputOf(command + " && tiffcp -L -c g3:1d:fill -f lsb2msb -r 9999 " + inputs + name);
    }
};

TEST_F(Fax, APageIsStoredBetweenTheWhiteLinesOfItsEols) {
    Start();
    Page page = MakePage(40, 1);
    page[7].fill(0x55);  // The longest code that a line can have.
    const ControlFile log = Finish(SendPage(kLine1, page));
    EXPECT_EQ(log.status(), Status::Ok);
    EXPECT_GT(log.header.connectTime.seconds, 3);

    // Each EOL closes a line when decoded. The one ahead of the page gives a white line in front
    // and the six that end the page give six behind, so 40 rows come back as 47.
    page.insert(page.begin(), Scanline{});
    page.insert(page.end(), 6, Scanline{});
    EXPECT_TRUE(PagesOf(LastReceived()) == std::vector<Page>{page});
    EXPECT_THAT(pc->Transactions(), Contains("0 pre-processing complete"));
    EXPECT_THAT(pc->QueueDirectory(), ElementsAre("1.LOG", "2.DCX", "2.LOG", "2.RCV", "TRANS.LST"));
}

TEST_F(Fax, ATiffFromLibtiffsToolsArrivesPixelForPixel) {
    Start();
    const std::vector pages{MakePage(300, 1), MakePage(120, 2)};
    WriteTiff(pages, "FAX.TIF");
    EXPECT_EQ(Finish(pc->Submit(ControlFile::Task(kLine1, {"FAX.TIF"}))).status(), Status::Ok);
    EXPECT_TRUE(TrimmedPagesOf(LastReceived()) == pages);
}

// The fill counts the EOLs of the raw data. A 0x80 after a byte with a high bit set is no EOL.
TEST_F(Fax, ATiffPageIsFilledByTheLinesThatItsEolsCount) {
    setup.system.flags.fillPage = true;
    Start();
    Page page = MakePage(300, 3);
    page[100].fill(0x80);
    page[101].fill(0x01);
    WriteTiff({page}, "FAX.TIF");
    // Fine: 1 leading line, 2178 of page and 6 closing ones make 2185. Normal: 1 + 1089 + 6 = 1096
    // lines are sent, and the receiver doubles them to 2192.
    for (const auto& [type, received] :
         {std::pair(TransferType::Fine, 1 + 2178 + 6), {TransferType::Normal, 2 * (1 + 1089 + 6)}}) {
        ControlFile task = ControlFile::Task(kLine1, {"FAX.TIF"});
        task.header.transferType = type;
        EXPECT_EQ(Finish(pc->Submit(task)).status(), Status::Ok);
        ASSERT_EQ(PagesOf(LastReceived()).size(), 1);
        EXPECT_EQ(PagesOf(LastReceived())[0].size(), received);
    }
    // This looks at the Normal transfer, the last one of the loop. The coded TIFF lines are sent
    // without dropping any, so doubling makes the page twice as long.
    EXPECT_TRUE(Trimmed(PagesOf(LastReceived())[0]).size() == 2 * Trimmed(page).size());
}

TEST_F(Fax, NormalResolutionDropsEverySecondRowAndTheReceiverDoublesTheRest) {
    setup.system.flags.fillPage = true;
    Start();
    Page page = MakePage(20, 1);
    pc->drive.Write("PAGE.PCX", MakePcx(page));
    ControlFile task = ControlFile::Task(kLine1, {"PAGE.PCX"});
    task.header.transferType = TransferType::Normal;
    EXPECT_EQ(Finish(pc->Submit(task)).status(), Status::Ok);

    // Row 1 becomes a copy of row 0, row 3 of row 2 and so on: the odd rows are never sent.
    for (size_t row = 1; row < page.size(); row += 2) page[row] = page[row - 1];
    EXPECT_TRUE(TrimmedPagesOf(LastReceived()) == std::vector<Page>{page});
    EXPECT_EQ(PagesOf(LastReceived()).at(0).size(), 2 * (1 + 1089 + 6));
}

TEST_F(Fax, TextArrivesUnderItsHeaderLinesWithNoOpenLineLost) {
    setup.system.flags.noHeader = false;
    Start();
    // The form feed closes page 1 while "open" has no line end, and "last" stops at the end of the
    // file. Both must still be printed. The tab moves "b" to column 8.
    std::string text = "a\tb\r\nopen\f";
    for (int line = 1; line <= 60; ++line) text += "line " + std::to_string(line) + "\n";
    EXPECT_EQ(Finish(pc->Send(kLine1, "A.TXT", TextBytes(text + "last"))).header.pagesSent, 3);

    const std::vector<Page> pages = PagesOf(LastReceived());
    ASSERT_EQ(pages.size(), 3);
    const auto header = [](int page) {
        return testing::AllOf(HasSubstr("MORVEN 0"), HasSubstr("Page " + std::to_string(page) + " of "));
    };
    EXPECT_THAT(ReadTestFont(pages[0]), ElementsAre(header(1), "a       b", "open"));
    EXPECT_EQ(ReadTestFont(pages[1]).back(), "line 59");
    EXPECT_THAT(ReadTestFont(pages[2]), ElementsAre(header(3), "line 60", "last"));
}

TEST_F(Fax, TheCommandsOfACall) {
    setup.system.dialPrefix = "9,";
    setup.lines[0].head.present |= 0x40;
    Start();
    // Recording begins after the installation, so the configuration commands are left out. Both
    // references follow the traces as they grow.
    const auto &sender = Trace(0), &receiver = Trace(1);
    Finish(pc->Send(kLine1, "TWO.DCX", MakeDcx({MakePage(1, 1), MakePage(1, 2)})));

    using namespace std::string_view_literals;
    // The `sv` literal keeps the closing NUL, so the command's length is 11: ten characters and
    // the NUL.
    std::vector<Command> sent = {WithText(0x37, ",9,5550101\0"sv), {0x2B, 15}, {0x2A}, {0x41, 1}, {0x50, 1}};
    // Both pages give the same six commands, except that 0x53 carries 1 for the first page and 0
    // for the last.
    for (const uint8_t more : {1, 0}) {
        sent.insert(sent.end(), {{0x57, 2, {3, 1}}, {0x00}, {0x3E}, {0x53, more}, {0x3F}, {0x3F}});
    }
    sent.push_back({0x3F});
    EXPECT_EQ(From(0x37, sender), sent);
    const std::vector<Command> taken = {{0x26}, {0x31}, {0x56, 1, {3}}, {0x54, 2}, {0x3C}, {0x3C}, {0x3C}, {0x3C}};
    EXPECT_EQ(From(0x26, receiver), taken);
}

TEST_F(Fax, ARoutedCallBringsItsDigitsAsTones) {
    setup.lines[1].route = 1;
    // Digits wanted, dialled and stored. Once the room is used up, the last place holds the newest
    // digit: with 3 wanted, 12345 leaves 1, 2 and 5. A count of 20 is cut to 14 places, so sixteen
    // digits leave the first thirteen and the final 6.
    const std::tuple<uint8_t, const char*, const char*> cases[] = {
        {6, "90*#", "90*#"},
        {3, "12345", "125"},
        {20, "1234567890123456", "12345678901236"},
    };
    for (const auto& [count, dialled, stored] : cases) {
        setup.lines[1].didDigitCount = count;
        // From the second round on the driver is resident, so this switches on a new PC that takes
        // the changed count.
        Start();
        const auto& trace = Trace(1);
        const int16_t slot = SendPage(std::string(kLine1) + dialled, MakePage(1, 1));
        ASSERT_TRUE(pc->RunUntil([&] { return trace.size() == 5; }));
        // Gives the driver time to send a sixth command, which the comparison of the whole trace
        // would show.
        pc->RunTicks(180);
        EXPECT_EQ(trace, (std::vector<Command>{{0x26}, {0x31}, {0x36, 1}, {0x36, 2}, {0x24, 1}}));
        EXPECT_EQ(Finish(slot).status(), Status::Ok);
        EXPECT_EQ(LastReceived().header.didDigits.view(), stored);
    }
}

}  // namespace
}  // namespace morven_test
