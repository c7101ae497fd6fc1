// The driver's tests pass when the rack reports no fault, so it must be known to report them.

#include <gmock/gmock.h>

#include <random>

#include "platform/boards/brooktrout/rack.h"

namespace boards::brooktrout {
namespace {

using namespace std::chrono_literals;
using namespace formats;

constexpr uint16_t kCode = 0x300, kData = 0x301, kParameter = 0x302, kStatus = 0x303;
constexpr uint8_t kRomBoard = 1, kLoadableBoard = 0;
constexpr uint8_t kPcm = 0x20, kSecondPcmMode = 0x10;
constexpr uint8_t kEventPending = 0x80, kHasParameter = 0x20;
constexpr uint8_t kProgrammedIo = 0, kDma = 1;
constexpr size_t kBlockSize = 512;

struct Line {
    uint8_t subtype = kRomBoard;
    size_t number = 0;
    BrooktroutLineConfig config{.head = {.present = 1}, .ioAddress = kCode, .irq = 5, .dmaChannel = 1};
};

ConfigImage OneChannel(const Line& line) {
    ConfigImage config{.deviceSubtype = line.subtype};
    Bytes blocks(line.number * sizeof(BrooktroutLineConfig));
    Append(blocks, BytesOf(line.config));
    config.lineBlocks = RecordAt<decltype(config.lineBlocks)>(blocks);
    return config;
}

/// What a line of a country other than 1, without station id, routing or PCM, is told after a reset, up to the command
/// that arms it.
// clang-format off
const std::vector<Command> kConfiguration = {
    {0x1A, 0x12}, {0x1B, 0x12}, {0x1C, 0x8C}, {0x1D, 8}, {0x1E, 0x0C},
    {0x18, 10, {0x2E, 0x64, 0x14, 0x64, 0x14, 0x00, 0x32, 0x0F, 0x28, 0x18}},
    {0x2C, 17, {0x08, 0x34, 0x00, 0x00, 0x01, 0xA4, 0x07, 0xD0, 0x32, 0x0A, 0xD2, 0xD2, 0x32, 0x02, 0x00, 0x00, 0x03}},
    {0x19, 4, {0x46, 0x05, 0x8C, 0x14}},
    {0x2F, 8, {0x0C, 0x1E, 0x03, 0x20, 0x02, 0x0A, 0x0A, 0x28}},
    {0x23, 0}, {0x28, 0}, {0x47, 1},
    {0x48, 2, {0x28, 0x03}},
    {0x4F, 3, {0xEE, 0xF2, 0xF4}},
    {0x49}, {0x25}, {0x29}, {0x14, 0}, {0x20, 4}, {0x44, 3}, {0x46},
    {0x2E, 6, {0x64, 0x00, 0x28, 0x50, 0x0A, 0x0A}},
    {0x42, 8, {0x0F, 0xA0, 0x07, 0x2D, 0x6E, 0x73, 0x70, 0x03}},
    {0x40, 1, {0x00}}, {0x5F, 1}, {0x21, 1, {0x01}}, {0x1F, 1},
};
// clang-format on

using Chain = std::vector<Command>;

/// Answers on the first ring and greets the caller, who may then send.
class FarEnd final : public Station {
public:
    FarEnd(Exchange& exchange, int number) : line_(exchange, number, *this) {}

    /// Calls line 0 and, once it answers, greets it and sends the first two blocks of a page.
    void Call() { line_.Dial(Exchange::NumberOf(0)); }

private:
    void OnRing(int, const std::string&) override {
        if (line_.Answer()) line_.Send(Hello{});
    }
    void OnCallOutcome(CallOutcome outcome) override {
        if (outcome != CallOutcome::Answered) return;
        line_.Send(Hello{});
        line_.Send(PageStart{});
        line_.Send(Data{Bytes(2 * kBlockSize, 0x55)});
    }
    void OnFrame(const Frame&) override {}
    void OnSent() override {}
    void OnHangUp() override {}

    TelephoneLine line_;
};

Chain Edited(Chain chain, const std::function<void(Chain&)>& edit) {
    edit(chain);
    return chain;
}
Chain::iterator Find(Chain& chain, uint8_t code) {
    return std::find_if(chain.begin(), chain.end(), [code](const Command& command) { return command.code == code; });
}
void Replace(Chain& chain, const Command& command) { *Find(chain, command.code) = command; }
void Remove(Chain& chain, uint8_t code) { chain.erase(Find(chain, code)); }

const Chain kRomConfiguration = Edited(kConfiguration, [](Chain& chain) {
    Remove(chain, 0x40);
    Remove(chain, 0x21);
});

struct Host {
    explicit Host(const Line& line = {})
        : rack(machine, exchange, OneChannel(line)), port(rack.channel(line.number).port()) {}

    /// Writes the byte as it is.
    void Issue(uint8_t byte, uint8_t parameter = 0, ByteView block = {}) {
        machine.cpu.WritePortBlock(kData, block);
        machine.cpu.WritePort(kParameter, parameter);
        machine.cpu.WritePort(kCode, byte);
    }
    /// Writes the command with the sequence bit that is due.
    void Send(const Command& command) {
        Issue(command.code ^ sequenceBit, command.parameter, command.block);
        sequenceBit ^= 0x80;
    }
    void SendAll(const Chain& chain) {
        for (const Command& command : chain) Send(command);
    }
    /// Reads the event that is pending, with as much of its block as said, and acknowledges it.
    uint8_t TakeEvent(size_t blockBytes = 0) {
        const uint8_t status = machine.cpu.ReadPort(kStatus);
        EXPECT_NE(status & kEventPending, 0);
        const uint8_t code = machine.cpu.ReadPort(kCode);
        if ((status & kHasParameter) != 0) machine.cpu.ReadPort(kParameter);
        for (size_t byte = 0; byte < blockBytes; ++byte) machine.cpu.ReadPort(kData);
        Send({0x38, code});
        return code & 0x7F;
    }
    uint8_t AskForInfo() {
        Issue(0x16);
        clock.RunFor(10ms);
        return machine.cpu.ReadPort(kCode);
    }

    /// Resets a board that takes firmware.
    void WriteBoardReset() {
        const std::pair<uint16_t, uint8_t> reset[] = {{0x300, 0x5E}, {0x303, 0x00}, {0x303, 0xFF}, {0x303, 0x00},
                                                      {0x300, 0x56}, {0x303, 0x51}, {0x304, 0x00}};
        for (const auto& [address, value] : reset) machine.cpu.WritePort(address, value);
    }
    /// The same, and reads how its channel then reports itself.
    void ResetBoard() {
        WriteBoardReset();
        clock.RunFor(30ms);
        EXPECT_EQ(TakeEvent(128), 3);
    }
    /// Has it wait for the first block of its firmware.
    void BeginDownload() {
        ResetBoard();
        SendAll({{0x14, 0}, {0x20, 4}, {0x11}, {0x61, 2}});
    }
    /// Waits for the channel's call for data, and reads it.
    void AwaitCallForData() {
        clock.RunFor(10ms);
        EXPECT_EQ(TakeEvent(), 16);
    }
    /// Writes a block of firmware or of a page.
    void SendBlock(uint8_t parameter = 0, uint8_t fill = 0) {
        machine.cpu.WritePortBlock(kData, Bytes(512, fill));
        Send({0x3E, parameter});
    }
    void EndDownload() {
        SendAll({{0x61, 0x80}, {0x3F}});
        clock.RunFor(200ms);
        EXPECT_EQ(TakeEvent(4), 6);
    }
    /// Gets the channel to where it takes its settings: with its firmware, just after a reset.
    void PrepareForSettings(const Line& line) {
        if (line.subtype == kLoadableBoard) {
            BeginDownload();
            AwaitCallForData();
            EndDownload();
        }
        Send({0x01});
        clock.RunFor(30ms);
        TakeEvent(line.subtype == kLoadableBoard ? 128 : 0);
    }
    /// Has a channel from ROM dial the far end, up to where the dial result is pending.
    void Dial() {
        PrepareForSettings({});
        SendAll(kRomConfiguration);
        Send({0x37, 9, {'W', '5', '5', '5', '0', '1', '0', '1', 0}});
        clock.RunFor(10ms);
    }
    /// The same, and begins a page once it is called for.
    void BeginPage() {
        Dial();
        EXPECT_EQ(TakeEvent(), 10);
        Send({0x2B, 15});
        clock.RunFor(5s);
        EXPECT_EQ(TakeEvent(128), 33);
        EXPECT_EQ(TakeEvent(), 26);
        SendAll({{0x2A}, {0x41, 0}, {0x50, 1}});
        clock.RunFor(3s);
        EXPECT_EQ(TakeEvent(), 16);
        SendAll({{0x57, 2, {3, 0}}, {0x00}});
    }
    /// Has a channel from ROM that moves its blocks as said take a call from the far end, up to where the first
    /// received block is on offer.
    void AnswerCall(uint8_t transferMode = kProgrammedIo) {
        PrepareForSettings({});
        SendAll(Edited(kRomConfiguration, [transferMode](Chain& chain) { Replace(chain, {0x14, transferMode}); }));
        Send({0x27});
        farEnd.Call();
        clock.RunFor(3s);
        EXPECT_EQ(TakeEvent(128), 12);
        SendAll({{0x26}, {0x31}, {0x56, 1, {3}}, {0x54, 2}});
        clock.RunFor(8s);
        EXPECT_EQ(TakeEvent(128), 33);
        EXPECT_EQ(TakeEvent(128), 33);
    }
    /// Reads a received block from the data port.
    void ReadBlock() {
        Bytes block(kBlockSize);
        machine.cpu.ReadPortBlock(kData, block);
    }
    /// Has DMA channel 1 move a block into the PC's memory.
    void SetUpDma() {
        const std::pair<uint16_t, uint8_t> writes[] = {{0x0C, 0}, {0x0B, 0x45}, {0x02, 0},    {0x02, 0},
                                                       {0x83, 2}, {0x03, 0xFF}, {0x03, 0x01}, {0x0A, 1}};
        for (const auto& [address, value] : writes) machine.cpu.WritePort(address, value);
    }

    pc::Clock clock;
    pc::Pc machine{clock, {}};
    Exchange exchange{clock};
    Rack rack;
    HostPort& port;
    FarEnd farEnd{exchange, 1};
    uint8_t sequenceBit = 0;
};

TEST(BrooktroutBoard, ReportsWhatAHostDoesWrong) {
    const Line loadable{.subtype = kLoadableBoard};
    // clang-format off
    const std::tuple<Line, void (*)(Host&), const char*> cases[] = {
        {{}, [](Host& host) { host.Issue(0x25); host.Issue(0x29); }, "wrong sequence bit"},
        {{}, [](Host& host) { host.Send({0x01}); host.Issue(0x01); }, "wrong sequence bit"},
        {{}, [](Host& host) { host.port.StayBusy(1s); host.Issue(0x25); }, "while busy"},
        {{}, [](Host& host) { host.port.attention = true; host.Issue(0x48, 2, Bytes{1, 2}); }, "asks for attention"},
        {{}, [](Host& host) { host.SendAll({{0x11}, {0x00}}); }, "command 11"},
        {{}, [](Host& host) {
            host.PrepareForSettings({});
            host.port.attention = true;
            host.SendAll({{0x11}, {0x1A, 0x12}});
         }, "command 11"},
        {{}, [](Host& host) { host.Issue(0x37, 3, Bytes{'W', '1', 0}); }, "command 37"},
        {{}, [](Host& host) { host.Issue(0x27); }, "command 27"},
        {{}, [](Host& host) { host.Issue(0x48, 3, Bytes{1, 2}); }, "command 48"},
        {{}, [](Host& host) { host.Issue(0x3E); }, "command 3E"},
        {{}, [](Host& host) { host.Issue(0x38); }, "without an event"},
        {{}, [](Host& host) { host.Issue(0xB8, host.AskForInfo()); }, "left unread"},
        {{}, [](Host& host) { host.Issue(0xB8, host.AskForInfo() ^ 0x80); }, "wrong acknowledgement"},
        {{}, [](Host& host) { host.machine.cpu.ReadPort(kData); }, "where there are none"},
        {{}, [](Host& host) { host.machine.cpu.WritePort(kStatus, 0x01); }, "status port"},
        // The configuration in another order, or with another byte in a block.
        {{}, [](Host& host) { host.PrepareForSettings({}); host.SendAll({{0x1B, 0x12}, {0x1A, 0x12}}); }, "command 1B"},
        {{}, [](Host& host) {
            host.PrepareForSettings({});
            host.SendAll(Edited(kConfiguration, [](Chain& chain) { Find(chain, 0x2C)->block[16] = 0x04; }));
         }, "command 2C"},
        // Nothing but a reset before the host has read that the last one is done, be it the channel's or the board's.
        {{}, [](Host& host) { host.SendAll({{0x01}, {0x1A, 0x12}}); }, "command 1A"},
        {loadable, [](Host& host) {
            host.WriteBoardReset();
            host.clock.RunFor(30ms);
            host.Send({0x14, 0});
         }, "command 14"},
        // The firmware comes after 11h, each block of it only once the host has read a call for data, and 3Eh has no
        // parameter.
        {loadable, [](Host& host) { host.ResetBoard(); host.SendAll({{0x14, 0}, {0x20, 4}, {0x61, 2}}); }, "command 61"},
        {loadable, [](Host& host) {
            host.BeginDownload();
            host.clock.RunFor(10ms);
            host.SendBlock();
         }, "command 3E"},
        {loadable, [](Host& host) {
            host.BeginDownload();
            host.AwaitCallForData();
            host.SendBlock();
            host.clock.RunFor(10ms);
            EXPECT_EQ(host.TakeEvent(), 17);
            host.SendBlock();
         }, "command 3E"},
        {loadable, [](Host& host) {
            host.BeginDownload();
            host.AwaitCallForData();
            host.SendBlock(1);
         }, "command 3E with parameter 01"},
        {loadable, [](Host& host) {
            host.BeginDownload();
            host.clock.RunFor(10ms);
            host.machine.cpu.WritePortBlock(kData, Bytes(512));
            EXPECT_EQ(host.TakeEvent(), 16);
            host.Send({0x3E});
         }, "command 3E"},
        // The same for the blocks of a page: each begun after a call for data since the last, and announced without a
        // parameter.
        {{}, [](Host& host) { host.BeginPage(); host.SendBlock(1); }, "command 3E with parameter 01"},
        {{}, [](Host& host) {
            host.BeginPage();
            host.SendBlock();
            host.clock.RunFor(2s);
            EXPECT_EQ(host.TakeEvent(), 17);
            host.clock.RunFor(2s);
            host.SendBlock();
         }, "command 3E"},
        {{}, [](Host& host) {
            host.BeginPage();
            host.SendBlock();
            host.clock.RunFor(2s);
            EXPECT_EQ(host.TakeEvent(), 17);
            host.machine.cpu.WritePortBlock(kData, Bytes(512));
            EXPECT_EQ(host.TakeEvent(), 16);
            host.Send({0x3E});
         }, "command 3E"},
        // The dial result is read before the call progress is asked for.
        {{}, [](Host& host) { host.Dial(); host.Send({0x2B, 15}); }, "command 2B"},
        // A received block is read, from the data port or by DMA, only once the host has read that it is on offer.
        {{}, [](Host& host) {
            host.AnswerCall();
            host.ReadBlock();
            EXPECT_EQ(host.TakeEvent(), 18);
            host.Send({0x3C});
         }, "data read before the event that offers them"},
        {{}, [](Host& host) { host.AnswerCall(kDma); host.SetUpDma(); host.Send({0x3C}); }, "command 3C"},
    };
    // clang-format on
    for (const auto& [line, misbehave, fault] : cases) {
        Host host(line);
        misbehave(host);
        EXPECT_THAT(host.rack.Faults(), testing::Contains(testing::HasSubstr(fault))) << fault;
    }
}

TEST(BrooktroutBoard, AHostThatKeepsToTheRulesHearsOfNoFault) {
    Host rom;
    // A reset may come at any time: before the last one is known to be done, and between the two commands that answer
    // a call for attention, whose first it clears.
    rom.port.attention = true;
    rom.SendAll({{0x01}, {0x11}});
    rom.PrepareForSettings({});
    rom.port.attention = false;
    rom.SendAll(kRomConfiguration);
    rom.SendAll({{0x27}, {0x16}});
    // A driver that is installed anew counts from the start.
    ASSERT_EQ(rom.sequenceBit, 0x80);
    rom.rack.SetDriverStarting(true);
    rom.Issue(0x01);
    EXPECT_THAT(rom.rack.Faults(), testing::IsEmpty());

    // Two blocks of firmware, each after its call for data, while the channel asks for attention. A reset of the board
    // clears an 11h too.
    Host loadable({.subtype = kLoadableBoard});
    loadable.port.attention = true;
    loadable.Send({0x11});
    loadable.BeginDownload();
    for (int block = 0; block < 2; ++block) {
        loadable.AwaitCallForData();
        loadable.SendBlock(0, 0xF0);
        loadable.clock.RunFor(10ms);
        EXPECT_EQ(loadable.TakeEvent(), 17);
    }
    loadable.AwaitCallForData();
    loadable.EndDownload();
    EXPECT_THAT(loadable.rack.Faults(), testing::IsEmpty());

    // The same for two blocks of a page, after the dial result.
    Host sender;
    sender.BeginPage();
    for (int block = 0; block < 2; ++block) {
        sender.SendBlock();
        sender.clock.RunFor(2s);
        EXPECT_EQ(sender.TakeEvent(), 17);
        EXPECT_EQ(sender.TakeEvent(), 16);
    }
    EXPECT_THAT(sender.rack.Faults(), testing::IsEmpty());

    // Two received blocks, each read after the event that offers it, from the data port or by DMA.
    for (const uint8_t transferMode : {kProgrammedIo, kDma}) {
        Host receiver;
        receiver.AnswerCall(transferMode);
        for (int block = 0; block < 2; ++block) {
            receiver.clock.RunFor(10ms);
            EXPECT_EQ(receiver.TakeEvent(), 18);
            if (transferMode == kDma) {
                receiver.SetUpDma();
            } else {
                receiver.ReadBlock();
            }
            receiver.Send({0x3C});
            receiver.clock.RunFor(10ms);
            EXPECT_EQ(receiver.TakeEvent(), 19);
        }
        EXPECT_THAT(receiver.rack.Faults(), testing::IsEmpty()) << int{transferMode};
    }
}

TEST(BrooktroutBoard, TakesEachConfigurationInItsOwnOrderAndWithItsOwnBytes) {
    struct Variant {
        const char* name;
        Line line;
        Chain chain;
    };
    const auto with = [](const std::function<void(Line&)>& change) {
        Line line{.subtype = kLoadableBoard};
        change(line);
        return line;
    };
    // clang-format off
    const Variant variants[] = {
        {"plain", with([](Line&) {}), kConfiguration},
        {"from ROM", {}, kRomConfiguration},
        {"country 1", with([](Line& line) { line.config.countryCode = 1; }), Edited(kConfiguration, [](Chain& chain) {
            for (const Command& command : Chain{{0x1A, 0x0E}, {0x1B, 0x0E}, {0x1C, 0x94}, {0x1D, 7}, {0x1E, 0x0F},
                                                {0x19, 4, {0x46, 0x0A, 0x28, 0x3C}}, {0x23, 1},
                                                {0x4F, 3, {0xEC, 0xE8, 0xEC}}})
                Replace(chain, command);
        })},
        {"country 252", with([](Line& line) { line.config.countryCode = 252; }),
         Edited(kConfiguration, [](Chain& chain) { Replace(chain, {0x23, 252}); })},
        {"DID", with([](Line& line) { line.config.route = 2;
            line.config.didDigitCount = 0x34; }),
         Edited(kConfiguration, [](Chain& chain) { chain.insert(chain.begin(), {0x2D, 0xB4}); })},
        {"DID with immediate start", with([](Line& line) {
            line.config.route = 2;
            line.config.didDigitCount = 4;
            line.config.didStartCode = 1;
         }), Edited(kConfiguration, [](Chain& chain) { chain.insert(chain.begin(), {0x2D, 0x04}); })},
        {"second PCM mode on line 3", with([](Line& line) {
            line.number = 3;
            line.config.head.present |= kPcm | kSecondPcmMode;
            line.config.didStartCode = 1;
         }), Edited(kConfiguration, [](Chain& chain) { chain.push_back({0x22, 6, {3, 3, 6, 6, 0x8F, 1}}); })},
        {"first PCM mode", with([](Line& line) { line.config.head.present |= kPcm; }),
         Edited(kConfiguration, [](Chain& chain) { chain.push_back({0x22, 6, {0, 0, 6, 6, 0x85, 0}}); })},
        {"station id", with([](Line& line) { line.config.stationId = "AB1"; }),
         Edited(kConfiguration, [](Chain& chain) { chain.insert(chain.begin(), {0x45, 3, {'1', 'B', 'A'}}); })},
    };
    // clang-format on
    for (const Variant& channel : variants) {
        for (const Variant& host : variants) {
            Host rack(channel.line);
            rack.PrepareForSettings(channel.line);
            rack.SendAll(host.chain);
            rack.Send({0x27});
            EXPECT_EQ(rack.rack.Faults().empty(), &channel == &host) << host.name << " given to " << channel.name;
        }
    }
}

TEST(BrooktroutBoard, ANonsensicalConfigurationLeavesThePcsOwnPortsAlone) {
    std::minstd_rand random(1);
    for (uint8_t round = 0; round < 28; ++round) {
        ConfigImage config{.deviceSubtype = static_cast<uint8_t>(round % 7)};
        for (uint8_t& byte : config.lineBlocks) byte = std::array{0, 0, 0x20, 0x22, 0x24, 0xFD, 0xFF}[random() % 7];
        pc::Clock clock;
        pc::Pc machine(clock, {});
        Exchange exchange(clock);
        const Rack rack(machine, exchange, config);
        clock.RunFor(10 * pc::kTick);
        EXPECT_EQ(machine.bios.ReadTickCount(), 10);
    }
}

}  // namespace
}  // namespace boards::brooktrout
