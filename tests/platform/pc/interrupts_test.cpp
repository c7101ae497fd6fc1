/*
 * Drives the interrupt controllers and the shared clock of a Pc through its ports, and looks at
 * the order in which handlers run and at the tick counts that result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/pc/pc.h"

namespace pc {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

TEST(Interrupts, WaitForTheFlagTheMaskAndTheEndOfMoreUrgentOnes) {
    Clock clock;
    Pc pc(clock, {});
    std::vector<int> taken;
    std::array<InterruptHandler, kIrqCount> handlers;
    for (const uint8_t irq : {3, 5, 10}) {
        handlers[irq] = [&taken, irq](Registers&) { taken.push_back(irq); };
        pc.cpu.SetVector(VectorOfIrq(irq), &handlers[irq]);
    }
    {
        const InterruptsDisabled disabled(pc.cpu);
        // 0x20 has only bit 5 set, so IRQ 5 stays masked until this register is cleared.
        pc.cpu.WritePort(0x21, 0x20);
        pc.cpu.WritePort(0xA1, 0x00);
        for (const uint8_t irq : {3, 5, 10}) pc.irqs.Raise(irq);
        pc.cpu.Spend(1ms);
        EXPECT_THAT(taken, ElementsAre());
    }
    // IRQ 10 arrives through the cascade on IRQ 2 and therefore goes before IRQ 3.
    EXPECT_THAT(taken, ElementsAre(10));
    pc.cpu.WritePort(0xA0, 0x20);
    EXPECT_THAT(taken, ElementsAre(10));
    // The first of these two writes ends the cascade level, which lets IRQ 3 in. The second ends
    // IRQ 3, so that IRQ 5 waits for nothing but its mask.
    pc.cpu.WritePort(0x20, 0x20);
    pc.cpu.WritePort(0x20, 0x20);
    EXPECT_THAT(taken, ElementsAre(10, 3));
    pc.cpu.WritePort(0x21, 0x00);
    EXPECT_THAT(taken, ElementsAre(10, 3, 5));
}

TEST(Interrupts, TwoPcsKeepTimeWhileOneOfThemIsBusy) {
    Clock clock;
    Pc busy(clock, {.switchedOnAt = {1999, 12, 31, 23, 59, 58}});
    Pc other(clock, {});
    while (busy.bios.Now().year == 1999) busy.cpu.ReadPort(0x300);
    EXPECT_EQ(busy.bios.ReadTickCount(), 0);
    // Two seconds at about 18.2 ticks a second give 36 whole ticks, while the busy machine has
    // just started again from 0 at midnight.
    EXPECT_EQ(other.bios.ReadTickCount(), 36);
}

}  // namespace
}  // namespace pc
