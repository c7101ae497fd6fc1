/*
 * Checks the driver's timekeeping and its trace output against the simulated PC: the choice
 * between file server and DOS clock, waits and call lengths around midnight, and the serial port
 * and screen that the trace writes to.
 */
#include "driver/core/trace.h"
#include "tests/driver/core/core_test.h"

namespace driver {
namespace {

TEST(Clock, PrefersTheFileServerUnlessItIsSilentOrNotWanted) {
    ScriptedPc pc({.switchedOnAt = {1980, 1, 1, 23, 59, 59}});
    ConfigImage config;
    Clock clock(pc.dos, config);
    EXPECT_EQ(clock.ReadClock().fatDate().packed, 0x0021);
    EXPECT_EQ(clock.ReadClock().fatTime().packed, 0xBF7D);
    // From 1900 to 1980 there are 80 * 365 + 19 leap days = 29219 days; 86399 is the last second
    // of a day.
    EXPECT_EQ(clock.SecondsSince1900(), 29219U * 86400 + 86399);

    dos::ServerTime server{.year = 3, .month = 2, .day = 1};
    pc.dos.fileServerClock = [&] { return server; };
    EXPECT_EQ(clock.ReadClock().year, 2003);
    // Years count from 1900, so 104 is 2004, but a small one such as 3 means 2003. Month 0 below
    // stands for a server that gives no time.
    server.year = 104;
    EXPECT_EQ(clock.ReadClock().year, 2004);
    config.flags.dosClock = true;
    EXPECT_EQ(clock.ReadClock().year, 1980);
    config.flags.dosClock = false;
    server.month = 0;
    EXPECT_EQ(clock.ReadClock().year, 1980);
}

TEST(Clock, WaitsAndCallsKeepTheirLengthAcrossMidnight) {
    ScriptedPc pc({.switchedOnAt = {1999, 12, 31, 23, 59, 0}});
    pc.Install();
    Clock& clock = pc.resident->clock;
    pc.pc.clock.RunFor(25s);
    clock.MarkConnected(pc.Line());
    const Deadline deadline = clock.After(183);
    const pc::Time start = pc.now();

    clock.WaitTicks(182);
    // The wait begins between two ticks, so 182 ticks last between 181 and 182 tick lengths.
    EXPECT_NEAR((pc.now() - start) / 1.0 / pc::kTick, 181.5, 0.6);
    EXPECT_FALSE(clock.Reached(deadline));
    clock.WaitTicks(1);
    EXPECT_TRUE(clock.Reached(deadline));
    // At its very tick a deadline is reached but not yet passed.
    EXPECT_FALSE(clock.Passed(deadline));
    clock.UpdateConnectTime(pc.Line());
    EXPECT_NEAR(pc.Line().header.connectTime.seconds, 10, 1);
    EXPECT_EQ(pc.Line().header.connectTime.hours, 0);

    const pc::Time before = pc.now();
    // The timer counts at about 1.193 MHz, so 11932 counts take 10 ms.
    clock.WaitTimerCounts(11932);
    EXPECT_NEAR((pc.now() - before) / 1.0ms, 10, 0.1);
}

TEST(Clock, CountsSecondsAcrossMidnight) {
    ScriptedPc pc({.switchedOnAt = {1999, 12, 31, 23, 59, 59}});
    pc.Install();
    pc.pc.bios.SetNow({1999, 12, 31, 23, 59, 58});
    Clock& clock = pc.resident->clock;
    const uint32_t beforeMidnight = clock.TickSeconds();
    pc.pc.clock.RunFor(2s);
    ASSERT_EQ(clock.TickSeconds(), 0);
    // The count has gone from about 86398 back to 0; a day's 86400 seconds must be added to get 2.
    EXPECT_NEAR(clock.TickSecondsSince(beforeMidnight), 2, 1);
    clock.MarkConnected(pc.Line());
    pc.pc.clock.RunFor(20s);
    clock.UpdateConnectTime(pc.Line());
    EXPECT_NEAR(pc.Line().header.connectTime.seconds, 20, 1);
}

TEST(Trace, SetsThePortUpOnceAndObeysXoff) {
    ScriptedPc pc;
    pc::SerialPort& port = pc.pc.com2;
    Trace trace(pc.pc);
    trace.PutHexPair(0x1234, 0x00AB);
    EXPECT_EQ(std::tuple(port.divisor, port.lineControl, port.modemControl), std::tuple(3, 3, 3));

    // The changed divisor would show a second setup. 0x93 is XOFF (0x13) with the top bit set, and
    // it must still stop the output until XON (0x11) comes.
    port.divisor = 1;
    port.typed = {'x', '\x93', 'y'};
    pc::Alarm xon(pc.pc.clock);
    xon.Set(100ms, [&] { port.typed = {'\x11'}; });
    // INT32_MIN has no positive counterpart, so it is the edge case for printing a sign and
    // digits.
    trace.PutLine(-5, ' ', 0, ' ', INT32_MIN);
    EXPECT_GT(pc.now(), 100ms);
    EXPECT_EQ(port.shown, "123400AB-5 0 -2147483648\r\n");
    EXPECT_EQ(port.divisor, 1);
    EXPECT_EQ(trace.PollInput(), std::nullopt);

    const ByteSpan screen = pc.pc.memory.At(0xB8000, 4000);
    // A row is 80 cells of 2 bytes, so offset 160 starts the second row, which moves up to 0. The
    // last row, from 24 * 160 = 3840, is blanked with attribute 7.
    screen[160] = 'A';
    trace.ScrollScreen(0xB800);
    EXPECT_EQ(std::tuple(screen[0], screen[3840], screen[3999], trace.screenPosition()), std::tuple('A', ' ', 7, 3840));
}

}  // namespace
}  // namespace driver
