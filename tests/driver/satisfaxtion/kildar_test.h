#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <ostream>

#include "tests/driver/kildar_rig/kildar_pc.h"

namespace boards::satisfaxtion {

inline void PrintTo(const Message& message, std::ostream* out) {
    *out << message.code << testing::PrintToString(message.parameters);
}

}  // namespace boards::satisfaxtion

namespace support {

using namespace formats;
using namespace std::chrono_literals;
using boards::satisfaxtion::Board;
using boards::satisfaxtion::Message;
using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

using Pages = std::vector<Page>;

inline Bytes BytesOfText(std::string_view text) { return {text.begin(), text.end()}; }
inline int StatusOf(const ControlFile& event) { return static_cast<int>(event.status()); }

/// PCs on one exchange. No board may see a protocol fault.
class KildarTest : public testing::Test {
protected:
    /// Its lines take the next free numbers: the first PC has 5550100.
    KildarPc& AddPc(KildarSetup setup = {}) {
        setup.firstNumber = nextNumber_;
        nextNumber_ += static_cast<int>(setup.lines.size());
        return pcs_.emplace_back(clock, exchange, setup);
    }

    KildarPc& Start(const KildarSetup& setup = {}) {
        KildarPc& pc = AddPc(setup);
        if (pc.Install() != 0) throw std::runtime_error(pc.dos.screen);
        return pc;
    }

    /// The commands that the board gets from now on.
    std::vector<Message>& Trace(Board& board) {
        std::vector<Message>& trace = traces_.emplace_back();
        board.onCommand = [&trace](const Message& command) { trace.push_back(command); };
        return trace;
    }

    /// Whether the commands follow one another somewhere in the trace.
    static bool HasRun(const std::vector<Message>& trace, const std::vector<Message>& run) {
        return std::search(trace.begin(), trace.end(), run.begin(), run.end()) != trace.end();
    }

    static size_t Count(const std::vector<Message>& trace, int16_t code) {
        return std::ranges::count(trace, code, &Message::code);
    }

    static void AwaitConnection(KildarPc& sender) {
        ASSERT_TRUE(sender.RunUntil([&] { return sender.StatusOfLine(0).event.header.status == Status::Connected; }));
    }

    /// The pages of the fax that is received in that slot.
    static Pages AwaitPages(FaxPc& pc, int slot) {
        pc.AwaitLog(slot);
        return ReadDcx(pc.drive.Read(FaxPc::InQueue(std::to_string(slot) + ".DCX")));
    }

    /// Sends a small fax, to show that both lines are in working order.
    static void ExpectFaxGoesThrough(KildarPc& sender, std::string_view number, KildarPc& receiver) {
        const Page page = MakePage(20, 99);
        sender.RunTicks(100);
        const size_t before = receiver.EntryCount(QueueType::Receive);
        EXPECT_EQ(StatusOf(sender.AwaitLog(sender.Send(number, "NEXT.PCX", MakePcx(page)))), 0);
        ASSERT_TRUE(receiver.RunUntil([&] { return receiver.EntryCount(QueueType::Receive) > before; }, 1min));
        EXPECT_TRUE(AwaitPages(receiver, receiver.Slots(QueueType::Receive).back()) == Pages{page});
    }

    void TearDown() override {
        for (const KildarPc& pc : pcs_) EXPECT_THAT(pc.rack.Faults(), IsEmpty());
    }

    pc::Clock clock;
    boards::Exchange exchange{clock};

private:
    std::deque<std::vector<Message>> traces_;
    std::deque<KildarPc> pcs_;
    int nextNumber_ = 0;
};

}  // namespace support
