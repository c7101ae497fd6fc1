// The driver's tests pass when the rack reports no fault, so it must be known to report them.

#include <gmock/gmock.h>

#include <random>

#include "platform/boards/brooktrout/rack.h"

namespace boards::brooktrout {
namespace {

using namespace std::chrono_literals;
using namespace formats;

constexpr uint16_t kCode = 0x300, kData = 0x301, kParameter = 0x302;

/// One channel that runs from ROM.
ConfigImage OneChannel() {
    ConfigImage config{.deviceSubtype = 1};
    const BrooktroutLineConfig line{.head = {.present = 1}, .ioAddress = kCode, .irq = 5};
    config.lineBlocks = RecordAt<decltype(config.lineBlocks)>(BytesOf(line));
    return config;
}

struct Host {
    void Issue(uint8_t byte, uint8_t parameter = 0, ByteView block = {}) {
        machine.cpu.WritePortBlock(kData, block);
        machine.cpu.WritePort(kParameter, parameter);
        machine.cpu.WritePort(kCode, byte);
    }
    uint8_t AskForInfo() {
        Issue(0x16);
        clock.RunFor(10ms);
        return machine.cpu.ReadPort(kCode);
    }

    pc::Clock clock;
    pc::Pc machine{clock, {}};
    Exchange exchange{clock};
    Rack rack{machine, exchange, OneChannel()};
    HostPort& port = rack.channel(0).port();
};

TEST(BrooktroutBoard, ReportsWhatAHostDoesWrong) {
    // clang-format off
    const std::pair<void (*)(Host&), const char*> cases[] = {
        {[](Host& host) { host.Issue(0x25); host.Issue(0x29); }, "wrong sequence bit"},
        {[](Host& host) { host.port.StayBusy(1s); host.Issue(0x25); }, "while busy"},
        {[](Host& host) { host.port.attention = true; host.Issue(0x48, 2, Bytes{1, 2}); }, "asks for attention"},
        {[](Host& host) { host.Issue(0x37, 3, Bytes{'W', '1', 0}); }, "command 37"},
        {[](Host& host) { host.Issue(0x27); }, "command 27"},
        {[](Host& host) { host.Issue(0x48, 3, Bytes{1, 2}); }, "command 48"},
        {[](Host& host) { host.Issue(0x3E); }, "command 3E"},
        {[](Host& host) { host.Issue(0x38); }, "without an event"},
        {[](Host& host) { host.Issue(0xB8, host.AskForInfo()); }, "left unread"},
        {[](Host& host) { host.Issue(0xB8, host.AskForInfo() ^ 0x80); }, "wrong acknowledgement"},
        {[](Host& host) { host.machine.cpu.ReadPort(kData); }, "where there are none"},
    };
    // clang-format on
    for (const auto& [misbehave, fault] : cases) {
        Host host;
        misbehave(host);
        EXPECT_THAT(host.rack.Faults(), testing::Contains(testing::HasSubstr(fault)));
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
