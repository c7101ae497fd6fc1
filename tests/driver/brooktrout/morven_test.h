/*
 * Gives the driver tests a PC with a modelled rack of fax channels, an exchange and a clock.
 * `SwitchOn` builds the PC from `setup`, `Start` installs the driver, and `SendPage`, `Finish` and
 * `LastReceived` carry a page through a call and fetch the result. `Trace`, `From` and `WithText`
 * serve to compare channel commands.
 */
#pragma once

#include <gmock/gmock.h>

#include <optional>

#include "tests/driver/morven_rig/morven_pc.h"

namespace boards::brooktrout {

// GoogleTest finds this by the namespace of `Command`, so it can't move into `morven_test`. The
// data bytes are not printed.
inline void PrintTo(const Command& command, std::ostream* out) {
    *out << formats::HexByte(command.code) << "(" << formats::HexByte(command.parameter) << ")";
}

}  // namespace boards::brooktrout

namespace morven_test {

using namespace formats;
using namespace support;
using namespace std::chrono_literals;
using boards::brooktrout::Command;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr uint8_t kProgrammedIo = 0x80;
constexpr std::string_view kLine0 = "5550100", kLine1 = "5550101", kNobody = "5559999";

/// Line 0 sends and line 1 receives, unless a test changes `setup` before it starts the PC.
class MorvenTest : public testing::Test {
protected:
    MorvenTest() { setup.lines[1].head.transmit = 0; }
    // Through `SwitchOff` each test also fails on faults that the rack has noted.
    void TearDown() override { SwitchOff(); }

    void SwitchOn() {
        // The old PC is checked and removed first; references into it end here.
        SwitchOff();
        pc = std::make_unique<MorvenPc>(clock, exchange, setup);
    }
    void SwitchOff() {
        if (!pc) return;
        EXPECT_THAT(pc->rack.Faults(), IsEmpty());
        pc.reset();
    }

    /// Installs the driver and waits until its lines have come to rest.
    void Start() {
        // Keeps a PC that a test has prepared but not installed on. A resident driver means a new
        // PC, so changes to `setup` take effect.
        if (!pc || pc->resident) SwitchOn();
        ASSERT_EQ(pc->Install(), 0) << pc->dos.screen;
        AwaitRest();
    }
    void AwaitRest() {
        ASSERT_TRUE(pc->RunUntil([&] { return pc->DriverStatus().wakeMask == 0; }, 20min));
    }
    void AwaitCall(size_t line) {
        ASSERT_TRUE(pc->RunUntil([&] { return pc->rack.channel(line).inCall(); }));
    }

    int16_t SendPage(std::string_view number, const Page& page) { return pc->Send(number, "PAGE.PCX", MakePcx(page)); }
    ControlFile Finish(int slot) {
        ControlFile log = pc->AwaitLog(slot);
        // The sender's log can be complete before the receiver is done, so this waits for all
        // lines before callers read the receive queue.
        AwaitRest();
        return log;
    }

    ControlFile LastReceived() {
        return pc->QueueFile(std::to_string(pc->Slots(QueueType::Receive).at(pc->EntryCount(QueueType::Receive) - 1)) +
                             ".RCV");
    }
    std::vector<Page> PagesOf(const ControlFile& received) {
        const std::string_view path = received.records.at(0).path.view();
        // Keeps the file name alone. Without a backslash `rfind` gives npos, and npos + 1 is 0, so
        // the whole path is used.
        return ReadDcx(pc->drive.Read(pc->InQueue(path.substr(path.rfind('\\') + 1))));
    }
    std::vector<Page> TrimmedPagesOf(const ControlFile& received) {
        std::vector<Page> pages = PagesOf(received);
        for (Page& page : pages) page = Trimmed(page);
        return pages;
    }
    /// Shows that nothing is left stuck.
    void ExpectAFaxToGoThrough() {
        const Page page = MakePage(30, 77);
        ASSERT_EQ(Finish(SendPage(kLine1, page)).status(), Status::Ok);
        EXPECT_TRUE(TrimmedPagesOf(LastReceived()) == std::vector<Page>{page});
    }

    // Starts an empty trace. The reference holds until the line's next `Trace` or until the PC is
    // switched off.
    std::vector<Command>& Trace(size_t line) { return pc->Port(line).trace.emplace(); }

    // The order matters: the exchange needs the clock, and the PC, which uses both, must be
    // destroyed first.
    pc::Clock clock;
    boards::Exchange exchange{clock};
    MorvenSetup setup;
    std::unique_ptr<MorvenPc> pc;
};

/// The commands from the first with that code up to the next reset.
inline std::vector<Command> From(uint8_t code, const std::vector<Command>& trace) {
    const auto hasCode = [](uint8_t wanted) { return [=](const Command& command) { return command.code == wanted; }; };
    const auto first = std::find_if(trace.begin(), trace.end(), hasCode(code));
    // The search for the reset starts one further on, so `From(Command::Reset, ...)` doesn't stop
    // at its own start. An absent code gives an empty list.
    return {first, first == trace.end() ? first : std::find_if(first + 1, trace.end(), hasCode(Command::Reset))};
}

inline Command WithText(uint8_t code, std::string_view text) {
    return {code, static_cast<uint8_t>(text.size()), Bytes(text.begin(), text.end())};
}

}  // namespace morven_test
