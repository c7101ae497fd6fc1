/*
 * Checks the two things that lines share: the turn-taking for a DMA channel and the ring of
 * transfer buffers.
 */
#include <gtest/gtest.h>

#include "driver/brooktrout/buffer_ring.h"
#include "driver/brooktrout/dma_queue.h"

namespace driver::brooktrout {
namespace {

TEST(DmaQueue, TheChannelGoesRoundInTheOrderOfAskingAlsoWithEightWaiting) {
    DmaQueue queue;
    ASSERT_TRUE(queue.Acquire(0));
    for (const uint8_t line : {1, 2, 1, 3, 4, 5, 6, 7}) EXPECT_FALSE(queue.Acquire(line));
    EXPECT_FALSE(queue.Release(1));
    for (uint8_t turn = 0; turn < 20; ++turn) {
        ASSERT_TRUE(queue.Release(turn % 8));
        EXPECT_FALSE(queue.Acquire(turn % 8));
        EXPECT_FALSE(queue.Acquire((turn + 2) % 8));
        ASSERT_TRUE(queue.Acquire((turn + 1) % 8));
    }
}

TEST(BoardBufferRing, HoldsFiveBlocksOfWhichNoneCrossesADmaPage) {
    pc::Clock clock;
    pc::Pc machine(clock, {});
    // Blocks of 512 laid end to end from here would put the second at 1FE21h to 20020h, across the
    // page end at 20000h.
    BoardBufferRing ring(machine, 0x1FC21);
    for (int block = 0; block < 5; ++block) {
        EXPECT_FALSE(ring.full());
        EXPECT_EQ(ring.producer().address >> 16, (ring.producer().address + 511) >> 16);
        ring.CommitData(0);
    }
    EXPECT_TRUE(ring.full() && !ring.empty());
    const RingBlock& oldest = ring.consumer();
    ring.ReleaseRingBlock();
    EXPECT_FALSE(ring.full());
    EXPECT_EQ(&ring.producer(), &oldest);
}

}  // namespace
}  // namespace driver::brooktrout
