/*
 * Checks what the driver's installation shows on the screen, which commands it gives the channels,
 * how it fails and what unloading puts back. Tests spoil either `setup` before the PC is switched
 * on, or the files and channels of the PC after that, since each `SwitchOn` builds a new one.
 * Failures go through `ExpectFailure`, which runs the installer and looks for its exit code,
 * message, port address and error code. `ConfigurationOf` records one channel through a whole
 * installation and returns what follows its reset.
 */
#include "tests/driver/brooktrout/morven_test.h"

namespace morven_test {
namespace {

using namespace std::string_literals;

class Install : public MorvenTest {
protected:
    void ExpectFailure(const std::string& message, const std::string& address, int code) {
        EXPECT_EQ(pc->Install(), 10);
        EXPECT_THAT(pc->dos.screen, HasSubstr(message + "Brooktrout initialization failure addr=" + address +
                                              " code=" + std::to_string(code) + "\r\n"));
        EXPECT_THAT(pc->dos.screen, HasSubstr("Fax Hardware Test Failure"));
    }

    std::vector<Command> ConfigurationOf(size_t line) {
        // The trace has to begin between switching on and installing. `Start` then keeps this PC,
        // so the reference stays valid.
        SwitchOn();
        const auto& trace = Trace(line);
        Start();
        return From(Command::Reset, trace);
    }
};

// The view covers a whole literal, so a NUL follows it and `data()` can be appended as a C string.
constexpr std::string_view kSoftwareLine = "Software Version 3.1 Date 11/17/94 DIS CE ID Stand-in fax channel\r\n";

TEST_F(Install, LoadsTheFirmwareIntoEachChannelAndShowsWhatItReports) {
    SwitchOn();
    const auto& trace = Trace(1);
    Start();
    // The count on the screen rises to 512 and then 700, the size of the file. The checksum is the
    // sum of its bytes: 700 times 46h ('F') is BF68h.
    const std::string report = "\r512\r700\r\nFirmware checksum=BF68\r\nTR114 4 DAA ID 0A1B2C CPU 0F\r\n"s +
                               kSoftwareLine.data() +
                               "Hardware Version 5 TR112 DID Checksum BEEF Firmware Version 1.2.3 DAA ID 0A1B2C\r\n"
                               "Enhanced Options 40 Speech Capabilities 00\r\n\r\n";
    // The report comes twice, once for each of the two lines.
    EXPECT_THAT(pc->dos.screen, HasSubstr("Brooktrout\r\n\r\n" + report + report + "Driver Successfully Installed!"));
    // The second block is filled up with zeros: 700 + 324 = 1024, which is two blocks of 512.
    EXPECT_EQ(AsText(pc->rack.channel(1).firmware()), std::string(700, 'F') + std::string(324, '\0'));
    const std::vector<Command> download = {{0x14, 1}, {0x20, 4}, {0x11},       {0x61, 2},
                                           {0x3E},    {0x3E},    {0x61, 0x80}, {0x3F}};
    // 0x14 is also part of the configuration. `From` takes its first use and stops at the reset,
    // so just the download is compared.
    EXPECT_EQ(From(0x14, trace), download);
}

TEST_F(Install, ABoardThatRunsFromRomGetsNoFirmware) {
    setup.system.deviceSubtype = 1;
    SwitchOn();
    // Without the file, an attempt to load it would fail the installation.
    pc->drive.Remove("FAX/TR114.PEX");
    Start();
    // Five NULs stand where a loaded board shows "TR114", and the other loader values are zero
    // too. The `s` literal is needed to keep the NULs in the string.
    EXPECT_THAT(pc->dos.screen, HasSubstr("\r\n\0\0\0\0\0 0 DAA ID 000000 CPU 00\r\n"s + kSoftwareLine.data() +
                                          "Hardware Version 5 TR112 DID Checksum BEEF\r\nDriver"));
}

TEST_F(Install, TheCpuChoosesTheFirmwareFile) {
    setup = MorvenSetup(1);
    setup.system.deviceSubtype = 0;
    setup.lines[0].head.present |= kProgrammedIo;
    const Bytes small = Bytes(1024, 1), large = MakePcx(MakePage(200, 1));
    // 0x0F must lead to FX16.PEX and 0x10 to FX164.PEX. The contents differ, so the firmware found
    // in the channel tells which file was read.
    for (const uint8_t cpu : {0x0F, 0x10}) {
        SwitchOn();
        pc->drive.Write("FAX/FX16.PEX", small);
        pc->drive.Write("FAX/FX164.PEX", large);
        pc->rack.channel(0).verdicts().cpu = cpu;
        Trace(0);
        Start();
        Bytes padded = cpu == 0x10 ? large : small;
        // Rounds up to whole blocks of 512: 1024 stays 1024, while 1025 would become 1536.
        // `resize` adds zeros, as the download does.
        padded.resize((padded.size() + 511) / 512 * 512);
        EXPECT_TRUE(pc->rack.channel(0).firmware() == padded);
    }
}

TEST_F(Install, EachFailureHasItsCodeAndTheOtherLinesAreStillTested) {
    setup.lines[0].head.present |= 0x20;
    using Channel = boards::brooktrout::Channel;
    const std::tuple<void (*)(Channel&), const char*, int> cases[] = {
        {[](Channel& channel) { channel.port().dead = true; }, "", 1},
        {[](Channel& channel) { channel.port().diesAtCommand = Command::BlockWritten; }, "", 2},
        {[](Channel& channel) { channel.verdicts().downloadStatus = 12; }, "Download failure status=12\r\n", 5},
        {[](Channel& channel) { channel.verdicts().pcmResult = 3; }, "PCM setup failure code=3\r\n", 6},
        {[](Channel& channel) { channel.port().diesAtCommand = Command::GetInfo; }, "", 7},
        {[](Channel& channel) { channel.port().diesAtCommand = Command::Reset; }, "", 8},
    };
    for (const auto& [spoil, message, code] : cases) {
        SwitchOn();
        // Only channel 0 is spoiled, and in a new PC each time, so no fault carries over to the
        // next case.
        spoil(pc->rack.channel(0));
        ExpectFailure(message, "0300", code);
        EXPECT_THAT(pc->dos.screen, HasSubstr(kSoftwareLine)) << code;
        EXPECT_EQ(pc->dos.files.OpenHandles(), 0);
    }
}

TEST_F(Install, FirmwareThatIsMissingOrUnreadable) {
    SwitchOn();
    pc->drive.Remove("FAX/TR114.PEX");
    ExpectFailure("Cannot open TR114.PEX\r\n", "0304", 3);

    SwitchOn();
    // Only reads of the firmware fail. Opening it still works, which separates code 4 from code 3,
    // and the configuration file stays readable.
    pc->dos.files.fault = [](dos::FileCall call, std::string_view path) {
        return call == dos::FileCall::Read && path.ends_with(".PEX") ? dos::Error::ReadFault : dos::Error::None;
    };
    ExpectFailure("Cannot read TR114.PEX\r\n", "0304", 4);
}

TEST_F(Install, AnEmptySlotFailsWithoutHoldingUpTheBoardThatSharesItsIrq) {
    for (const auto& [subtype, code] : {std::pair(0, 1), std::pair(1, 8)}) {
        setup = MorvenSetup(1);
        setup.system.deviceSubtype = subtype;
        SwitchOn();
        // The PC was built with one line, so nothing answers at 0340. The configuration file is
        // written again to make the driver look for a second board there, on the same IRQ as the
        // first.
        setup.lines.push_back(setup.lines[0]);
        setup.lines[1].ioAddress = 0x340;
        pc->drive.Write("MORVEN.CFG", BytesOf(setup.Image()));
        const pc::Time start = clock.now();
        ExpectFailure("\r\n", "0340", code);
        EXPECT_THAT(pc->dos.screen, HasSubstr(kSoftwareLine));
        // Measured on the PC's own clock, not in real time.
        EXPECT_LT(clock.now() - start, 20s);
    }
}

TEST_F(Install, SettingsThatCannotWorkAreRefused) {
    using Lines = std::vector<BrooktroutLineConfig>;
    const std::tuple<void (*)(Lines&), const char*, int> cases[] = {
        {[](Lines& lines) { lines[1].irq = 16; }, "IRQ 16 is out of range\r\n", 9},
        {[](Lines& lines) { lines[1].irq = 0; }, "IRQ 0 is out of range\r\n", 9},
        {[](Lines& lines) { lines[1].dmaChannel = 8; }, "DMA channel 8 is out of range\r\n", 10},
        {[](Lines& lines) { lines[1].dmaChannel = 4; }, "DMA channel 4 is out of range\r\n", 10},
        {[](Lines& lines) { lines[0] = {}; }, "Line 0, the first of this board, is not configured\r\n", 11},
    };
    for (const auto& [spoil, message, code] : cases) {
        // Starts from an unspoiled setup, and the change must come before `SwitchOn` to reach the
        // PC.
        setup = MorvenSetup();
        spoil(setup.lines);
        SwitchOn();
        ExpectFailure(message, "0304", code);
    }
}

TEST_F(Install, UnloadingMasksTheIrqsAndRestoresTheirVectorsAndTheDriverCanComeBack) {
    setup.system.deviceSubtype = 1;
    setup.lines.push_back(setup.lines[1]);
    setup.lines[1] = {};
    setup.lines[2].irq = 10;
    SwitchOn();
    pc::Processor& cpu = pc->pc.cpu;
    const pc::InterruptHandler earlier = [](pc::Registers&) {};
    cpu.SetVector(0x72, &earlier);
    for (int round = 0; round < 2; ++round) {
        // Calls the installer directly, because `Start` would replace a PC with a resident driver
        // and the second round would prove nothing.
        ASSERT_EQ(pc->Install(), 0);
        EXPECT_EQ(pc->CasResult(CasFunction::GetLineCount), 3);
        EXPECT_EQ(MakeWord(cpu.ReadPort(0xA1), cpu.ReadPort(0x21)), 0xFBDA);
        EXPECT_EQ(Finish(SendPage("5550102", MakePage(1, 1))).status(), Status::Ok);
        EXPECT_EQ(pc->Install("/U"), 0);
        // IRQs 5 and 10 are masked again, while the timer and the link stay open.
        EXPECT_EQ(MakeWord(cpu.ReadPort(0xA1), cpu.ReadPort(0x21)), 0xFFFA);
        // IRQ 10 uses vector 72h and IRQ 5 vector 0Dh. The first gets back the handler set above,
        // the second its empty state.
        EXPECT_EQ(cpu.GetVector(0x72), &earlier);
        EXPECT_EQ(cpu.GetVector(0x0D), nullptr);
    }
}

// The station name goes out with its last character first, so "MORVEN 0" appears as "0 NEVROM".
// The list runs from the reset to the last command of the installation, and its order is checked
// too.
TEST_F(Install, TheConfigurationOfAChannel) {
    // clang-format off
    std::vector<Command> expected = {
        {0x01},
        WithText(0x45, "0 NEVROM"),
        {0x1A, 0x12}, {0x1B, 0x12}, {0x1C, 0x8C}, {0x1D, 8}, {0x1E, 0x0C},
        {0x18, 10, {0x2E, 0x64, 0x14, 0x64, 0x14, 0x00, 0x32, 0x0F, 0x28, 0x18}},
        {0x2C, 17, {0x08, 0x34, 0, 0, 0x01, 0xA4, 0x07, 0xD0, 0x32, 0x0A, 0xD2, 0xD2, 0x32, 0x02, 0, 0, 0x03}},
        {0x19, 4, {0x46, 0x05, 0x8C, 0x14}},
        {0x2F, 8, {0x0C, 0x1E, 0x03, 0x20, 0x02, 0x0A, 0x0A, 0x28}},
        {0x23, 0}, {0x28, 0}, {0x47, 1},
        {0x48, 2, {0x28, 0x03}},
        {0x4F, 3, {0xEE, 0xF2, 0xF4}},
        {0x49}, {0x25}, {0x29}, {0x14, 1}, {0x20, 4}, {0x44, 3}, {0x46},
        {0x2E, 6, {0x64, 0x00, 0x28, 0x50, 0x0A, 0x0A}},
        {0x42, 8, {0x0F, 0xA0, 0x07, 0x2D, 0x6E, 0x73, 0x70, 0x03}},
        {0x40, 1, {0}}, {0x5F, 1}, {0x21, 1, {1}}, {0x1F, 1}, {0x27}, {0x16},
    };
    // clang-format on
    EXPECT_EQ(ConfigurationOf(0), expected);

    // A board that runs from ROM is not given two of the blocks.
    setup.system.deviceSubtype = 1;
    std::erase_if(expected, [](const Command& command) { return command.code == 0x40 || command.code == 0x21; });
    EXPECT_EQ(ConfigurationOf(0), expected);
}

TEST_F(Install, TheConfigurationFollowsTheSettings) {
    setup = MorvenSetup(4);
    setup.system.dialMode = DialMode::Pulse;
    setup.system.answerRings = 0;
    // Refers into `setup`, so the later changes reach the next PC as well. Assigning `setup` anew
    // would leave it dangling.
    BrooktroutLineConfig& line = setup.lines[3];
    line.head.present |= 0x30;
    line.stationId = "";
    line.countryCode = 1;
    line.route = 2;
    line.didDigitCount = 4;
    line.didStartCode = 1;
    line.modemRate = 6;
    // clang-format off
    std::vector<Command> expected = {
        {0x01},
        {0x2D, 0x04},
        {0x1A, 0x0E}, {0x1B, 0x0E}, {0x1C, 0x94}, {0x1D, 7}, {0x1E, 0x0F},
        {0x18, 10, {0x2E, 0x64, 0x14, 0x64, 0x14, 0x00, 0x32, 0x0F, 0x28, 0x18}},
        {0x2C, 17, {0x08, 0x34, 0, 0, 0x01, 0xA4, 0x07, 0xD0, 0x32, 0x0A, 0xD2, 0xD2, 0x32, 0x02, 0, 0, 0x03}},
        {0x19, 4, {0x46, 0x0A, 0x28, 0x3C}},
        {0x2F, 8, {0x0C, 0x1E, 0x03, 0x20, 0x02, 0x0A, 0x0A, 0x28}},
        {0x23, 1}, {0x28, 1}, {0x47, 1},
        {0x48, 2, {0x28, 0x03}},
        {0x4F, 3, {0xEC, 0xE8, 0xEC}},
        {0x49}, {0x25}, {0x29}, {0x14, 1}, {0x20, 4}, {0x44, 4}, {0x46},
        {0x2E, 6, {0x64, 0x00, 0x28, 0x50, 0x0A, 0x0A}},
        {0x42, 8, {0x0F, 0xA0, 0x07, 0x2D, 0x6E, 0x73, 0x70, 0x03}},
        {0x40, 1, {0}}, {0x5F, 1}, {0x21, 1, {1}}, {0x1F, 0},
        {0x22, 6, {3, 3, 6, 6, 0x8F, 1}},
        {0x26}, {0x16},
    };
    // clang-format on
    EXPECT_EQ(ConfigurationOf(3), expected);

    line.head.present &= ~0x10;
    line.didDigitCount = 0x34;
    line.didStartCode = 0;
    line.modemRate = 5;
    // The four changed settings may alter just these three commands. Each code occurs once in the
    // list, so replacing the first match is enough.
    for (const Command& changed : {Command{0x2D, 0xB4}, Command{0x44, 5}, Command{0x22, 6, {3, 3, 6, 6, 0x85, 0}}}) {
        *std::find_if(expected.begin(), expected.end(),
                      [&](const Command& command) { return command.code == changed.code; }) = changed;
    }
    EXPECT_EQ(ConfigurationOf(3), expected);
}

}  // namespace
}  // namespace morven_test
