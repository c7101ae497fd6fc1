/*
 * Installs the driver on simulated PCs and checks the exit code, the text on the screen, the
 * memory of the board and the commands that each board is given. Most tests use AddPc instead of
 * Start, because files, defects and traces have to be in place before Install runs, and because
 * Start throws when the installation fails. Install gives 0 when all went well and 10 in the tests
 * where a line could not be set up.
 */
#include <numeric>

#include "tests/driver/satisfaxtion/kildar_test.h"

namespace support {
namespace {

using Installation = KildarTest;
using boards::satisfaxtion::Defects;

TEST_F(Installation, LoadsBothFilesAndPrintsWhatTheBoardReports) {
    KildarPc& pc = AddPc();
    Bytes loader(1025);
    // More than 64 KB, so the load has to go past a 16-bit offset. The pattern repeats every 251
    // bytes, not every 256, so a wrap would show: byte 65536 is 25, byte 0 is 0.
    Bytes software(70000);
    std::iota(loader.begin(), loader.end(), 1);
    for (size_t i = 0; i < software.size(); ++i) software[i] = i % 251;
    pc.drive.Write("FAX/LOADER.IFP", loader);
    pc.drive.Write("FAX/DOWNLOAD.IFP", software);

    EXPECT_EQ(pc.Install(), 0);
    EXPECT_THAT(pc.dos.screen, HasSubstr("Intel SatisFAXtion\r\n\r\nMemory 512KB\r\nResident Loader V1.02\r\n"
                                         "Transfer Agent V2.10\r\n\r\nDriver Successfully Installed!"));
    // Compared after the whole installation, so this also shows that loading the software left the
    // loader in place.
    EXPECT_TRUE(std::ranges::equal(pc.Board().memory().first(loader.size()), loader));
    EXPECT_TRUE(std::ranges::equal(pc.Board().memory().subspan(Board::kLoadAddress, software.size()), software));
    EXPECT_TRUE(pc.Board().inRunMode());
    EXPECT_EQ(pc.dos.files.OpenHandles(), 0U);
    EXPECT_LT(clock.now(), 1s) << "the notification ends the wait for the software";
}

TEST_F(Installation, ReportsTheMemoryOfTheBoardInKilobytes) {
    // A paragraph is 16 bytes, so 64 of them make a kilobyte. The last case has 127 paragraphs,
    // which is rounded down to 1. The number is padded to three digits but may have four.
    for (const auto& [paragraphs, report] :
         {std::pair{64 * 64, "Memory 064KB\r\n"}, std::pair{1008 * 64, "Memory 1008KB\r\n"},
          std::pair{1 * 64 + 63, "Memory 001KB\r\n"}}) {
        KildarPc& pc = AddPc();
        pc.Board().memoryParagraphs = paragraphs;
        EXPECT_EQ(pc.Install(), 0);
        EXPECT_THAT(pc.dos.screen, HasSubstr(report));
    }
}

TEST_F(Installation, ConfiguresEachLineFromItsKeysAndStopsItAnsweringAtUnload) {
    KildarPc& pc = AddPc({.system = "answerrings=3\ndevicesubtype=400\nspeakermode=off\ndialtimeout=300\ncommadelay=5",
                          .lines = {"modemrate=14400\nroute=enable\nlinelengthcomp=2\nsid=ab",
                                    "modemrate=4800\nreceive=disable\nbusydetect=enable\nsid=c"}});
    // The traces must be hooked up before Install, since they hold only what comes after.
    std::vector<Message>& answering = Trace(pc.Board(0));
    std::vector<Message>& sending = Trace(pc.Board(1));
    ASSERT_EQ(pc.Install(), 0);

    // The whole list is compared in order, so a command that is added, dropped or moved fails the
    // test. Some parameters can be traced to the keys: 24 carries the sid, 28 the mask of the
    // modem rates and 20 the answer rings.
    const std::vector<Message> forAnswering{{1},
                                            {2},
                                            {10},
                                            {41},
                                            {11},
                                            {24, {'a', 'b'}},
                                            {17, {0}},
                                            {32, {0}},
                                            {28, {63}},
                                            {18, {44}},
                                            {15, {2}},
                                            {14, {6}},
                                            {16, {0}},
                                            {29, {2}},
                                            {34, {0, 2}},
                                            {20, {3}},
                                            {51, {0, 2, 3, 1, 3, 1, 3, 1, 3, 1, 0}}};
    // With receive=disable command 20 gets 0 instead of the configured 3 rings, and the list ends
    // with 33 where the answering line had 34.
    const std::vector<Message> forSending{{1},       {2},       {10},      {41},        {11},      {24, {'c'}},
                                          {17, {0}}, {32, {0}}, {28, {3}}, {18, {44}},  {15, {2}}, {14, {6}},
                                          {16, {4}}, {29, {2}}, {20, {0}}, {33, {0, 2}}};
    EXPECT_THAT(answering, testing::ElementsAreArray(forAnswering));
    EXPECT_THAT(sending, testing::ElementsAreArray(forSending));

    pc.RunTicks(10);
    // Drops the commands of the set-up, so that only those of the unload are compared. They leave
    // the line like one with receive=disable: no rings, then command 33.
    answering.clear();
    EXPECT_EQ(pc.Install("/U"), 0);
    EXPECT_THAT(answering, ElementsAre(Message{20, {0}}, Message{33, {0, 2}}));
}

TEST_F(Installation, EachLineAllowsTheRatesUpToItsModemRateAndEachSpeakerModeHasItsSetting) {
    // One bit for each rate from 2400 up; 19200 is more than the board has.
    const std::vector<std::pair<std::string, uint8_t>> rates{{"2400", 1},   {"4800", 3},   {"7200", 7},  {"9600", 15},
                                                             {"12000", 31}, {"14400", 63}, {"19200", 15}};
    for (const auto& [mode, setting] :
         {std::pair<std::string, uint8_t>{"on", 2}, std::pair<std::string, uint8_t>{"connect", 1},
          std::pair<std::string, uint8_t>{"off", 0}}) {
        SCOPED_TRACE(mode);
        // The lines start out empty, so that each rate gets exactly one line and the index of the
        // line is also the index into rates.
        KildarSetup setup{.system = "speakermode=" + mode, .lines = {}};
        for (const auto& [rate, mask] : rates) setup.lines.push_back("modemrate=" + rate);
        KildarPc& pc = AddPc(setup);
        std::vector<std::vector<Message>*> traces;
        for (size_t line = 0; line < rates.size(); ++line) traces.push_back(&Trace(pc.Board(line)));
        ASSERT_EQ(pc.Install(), 0);

        for (size_t line = 0; line < rates.size(); ++line) {
            const auto& [rate, mask] = rates[line];
            // The two commands must follow each other directly. For 14400 six rates are allowed,
            // so the mask is 2^6 - 1 = 63, while 19200 gets 15, the mask of 9600.
            EXPECT_TRUE(HasRun(*traces[line], {{32, {setting}}, {28, {mask}}})) << rate;
        }
    }
}

TEST_F(Installation, EachFailureIsReportedWithItsCodeAndTheOtherLinesAreStillTried) {
    // Empties the response to one command and leaves the others as they are.
    const auto mute = [](int code) {
        return [code](KildarPc&, Defects& defects) {
            defects.forge = [code](const Message& command, Bytes& response) {
                if (command.code == code) response.clear();
            };
        };
    };
    // Assigned at each command, so the board stays alive until the given code comes and is dead
    // from then on.
    const auto dieAfter = [](int code) {
        return [code](KildarPc&, Defects& defects) {
            defects.forge = [code, &defects](const Message& command, Bytes&) { defects.dead = command.code == code; };
        };
    };
    // Takes a pointer to a member, so one helper serves all the defects that are plain flags.
    const auto have = [](bool Defects::*defect) {
        return [defect](KildarPc&, Defects& defects) { defects.*defect = true; };
    };
    const std::string report = "Unable to reset board 0300 ";
    // The first three cases print their own line and no code after the address. In the others the
    // code is hexadecimal: 0009 is followed by 000A. For commands 1 and 2, a missing response and
    // a board that dies after the command have codes of their own.
    const std::vector<std::pair<std::function<void(KildarPc&, Defects&)>, std::string>> cases{
        {have(&Defects::idCounterStuck), "SatisFAXtion board ID error\r\n" + report},
        {[](KildarPc& pc, Defects&) { pc.drive.Remove("FAX/LOADER.IFP"); }, "Cannot open LOADER.IFP\r\n" + report},
        {[](KildarPc& pc, Defects&) { pc.drive.Remove("FAX/DOWNLOAD.IFP"); }, "Cannot open DOWNLOAD.IFP\r\n" + report},
        {have(&Defects::dead), report + "0001"},
        {mute(1), report + "0002"},
        {dieAfter(1), report + "0003"},
        {mute(2), report + "0004"},
        {dieAfter(2), report + "0005"},
        {mute(10), report + "0006"},
        {have(&Defects::loaderSilent), report + "0007"},
        {have(&Defects::interruptNeverAsserted), report + "0008"},
        {[](KildarPc& pc, Defects&) { pc.drive.Write("FAX/LOADER.IFP", std::string(31, 'L')); }, report + "0009"},
        {have(&Defects::interruptAlwaysAsserted), report + "000A"},
        {dieAfter(10), report + "000B"},
    };
    for (const auto& [spoil, message] : cases) {
        SCOPED_TRACE(message);
        // This PC is not made by AddPc, so TearDown does not see it and its faults are checked at
        // the end of each round.
        KildarPc pc(clock, exchange, {.lines = {"", ""}});
        spoil(pc, pc.Board().defects);
        EXPECT_EQ(pc.Install(), 10);
        // The line end is part of the search, so a report without a code cannot match one that has
        // a code.
        const size_t reported = pc.dos.screen.find(message + "\r\n");
        ASSERT_NE(reported, std::string::npos) << pc.dos.screen;
        // After the first report the second line must show up too, either with its software
        // version or, when a file that both need is missing, with a failure at 0310.
        EXPECT_THAT(pc.dos.screen.substr(reported), AnyOf(HasSubstr("Transfer Agent V"), HasSubstr("board 0310")));
        EXPECT_THAT(pc.rack.Faults(), IsEmpty());
    }
}

TEST_F(Installation, TheInterruptIsNotTestedWithoutALineOrOnAMicroChannelMachine) {
    KildarPc& withoutLine = AddPc();
    KildarPc& microChannel = AddPc({.equipment = {.microChannel = true}});
    withoutLine.Board().irqJumper = 7;
    for (KildarPc* pc : {&withoutLine, &microChannel}) {
        // On the PC of the previous test this defect gives code 0008. Here the installation
        // succeeds, so the interrupt was not tested.
        pc->Board().defects.interruptNeverAsserted = true;
        EXPECT_EQ(pc->Install(), 0);
    }
    EXPECT_TRUE(withoutLine.Board().inRunMode());
    EXPECT_FALSE(microChannel.Board().inRunMode());
}

TEST_F(Installation, TheLineTableEndsWithTheHighestLine) {
    KildarPc& withGap = Start({.lines = {"[line2]\nioaddr=350"}});
    EXPECT_EQ(withGap.DriverStatus().lineCount, 3);
    EXPECT_EQ(withGap.CasResult(CasFunction::AbortLine, {.bx = 1}), -1282);

    // Start would throw if the installation failed, so having no lines at all is no error.
    KildarPc& withoutLines = Start({.lines = {}});
    withoutLines.RunTicks(10);
    EXPECT_EQ(withoutLines.DriverStatus().lineCount, 0);
}

TEST_F(Installation, AnAddressWhereNoBoardFitsFailsTheTest) {
    // The addresses are hexadecimal and are reported with four digits. Both reports are expected,
    // so the first failure does not keep the second line from being tried.
    KildarPc& pc = AddPc({.lines = {"ioaddr=20", "ioaddr=fff8"}});
    EXPECT_EQ(pc.Install(), 10);
    EXPECT_THAT(pc.dos.screen, AllOf(HasSubstr("board 0020 \r\n"), HasSubstr("board FFF8 \r\n")));
}

}  // namespace
}  // namespace support
