/*
 * Plays out calls between three stations on one `Exchange` and compares what they heard. The test
 * moves time on with `clock.RunFor`, and the callbacks of `Telephone` note events in `heard`. A
 * line must have been given time to ring before it answers.
 */
#include "platform/boards/exchange/exchange.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace boards {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

struct Telephone final : Station {
    Telephone(Exchange& exchange, int number) : line(exchange, number, *this) {}

    void OnRing(int ring, const std::string& didDigits) override {
        // Later rings are left out, so that the list does not depend on how long the line rang.
        if (ring == 1) heard.push_back("ring " + didDigits);
    }
    void OnCallOutcome(CallOutcome outcome) override {
        heard.emplace_back(outcome == CallOutcome::Answered ? "answered"
                           : outcome == CallOutcome::Busy   ? "busy"
                                                            : "nobody");
    }
    void OnFrame(const Frame& frame) override {
        heard.emplace_back(std::holds_alternative<Data>(frame) ? "data" : "frame");
    }
    void OnSent() override {}
    void OnHangUp() override { heard.emplace_back("hang-up"); }

    TelephoneLine line;
    std::vector<std::string> heard;
};

TEST(Exchange, ConnectsInLineTimeAndTellsBusyFromNoAnswer) {
    pc::Clock clock;
    Exchange exchange(clock);
    Telephone a(exchange, 0), b(exchange, 1), c(exchange, 2);

    // The digits after the space reach the called station with its ring.
    a.line.Dial("W9,555-0101 42#");
    // The first call already holds this number, so c hears busy.
    c.line.Dial("5550101");
    clock.RunFor(10s);
    ASSERT_TRUE(b.line.Answer());
    b.line.Send(Hello{.bitsPerSecond = 2400});
    // At 2400 bits per second, 3000 bytes take 3000 * 8 / 2400 = 10 seconds: not there after 9,
    // there after 11.
    a.line.Send(Data{formats::Bytes(3000)});
    c.line.Dial("5550109");
    clock.RunFor(9s);
    EXPECT_THAT(b.heard, ElementsAre("ring 42#"));
    clock.RunFor(2s);
    exchange.DropCall(1);
    clock.RunFor(1min);

    EXPECT_THAT(a.heard, ElementsAre("answered", "frame", "hang-up"));
    EXPECT_THAT(b.heard, ElementsAre("ring 42#", "data", "hang-up"));
    EXPECT_THAT(c.heard, ElementsAre("busy", "nobody"));
}

}  // namespace
}  // namespace boards
