/*
 * Programs the DMA controllers of a Pc through its ports, then moves bytes on a channel and
 * compares them with machine.memory. Each test gets a fresh machine from the fixture. The order of
 * the port writes matters, because an address or count register takes its low byte and then its
 * high byte through one port.
 */
#include <gtest/gtest.h>

#include "platform/pc/pc.h"

namespace pc {
namespace {

using formats::Bytes;

class Dma : public testing::Test {
protected:
    void Write(std::initializer_list<std::pair<uint16_t, uint8_t>> writes) {
        for (const auto& [port, value] : writes) machine.cpu.WritePort(port, value);
    }
    Bytes MemoryAt(uint32_t address, size_t size) {
        const formats::ByteView bytes = machine.memory.At(address, size);
        return {bytes.begin(), bytes.end()};
    }

    Clock clock;
    Pc machine{clock, {}};
};

TEST_F(Dma, AByteChannelWrapsWithinItsPageAndStopsAtTheEndOfItsCount) {
    // Page 2 with address 0xFFFF is 0x2FFFF. The address then wraps to 0 without a carry into the
    // page, so the second byte comes from 0x20000.
    machine.memory.At(0x2FFFF, 1)[0] = 1;
    machine.memory.At(0x20000, 1)[0] = 2;
    // The first write leaves the flip-flop at the high byte.
    Write({{0x02, 0}, {0x0C, 0}, {0x0B, 0x49}, {0x02, 0xFF}, {0x02, 0xFF}, {0x83, 2}, {0x03, 1}, {0x03, 0}});
    Bytes read(2);
    EXPECT_FALSE(machine.dma.ReadMemory(1, read)) << "masked";
    Write({{0x0A, 1}});
    EXPECT_FALSE(machine.dma.WriteMemory(1, read)) << "the other direction";
    EXPECT_TRUE(machine.dma.ReadMemory(1, read));
    EXPECT_EQ(read, (Bytes{1, 2}));
    // A count register of 1 stands for two bytes, so the transfer is over and a third byte is
    // refused.
    EXPECT_FALSE(machine.dma.ReadMemory(1, read));
}

TEST_F(Dma, AWordChannelCountsInWordsWithinPagesOf128K) {
    // The address register counts words: 0xFFFF doubled is 0x1FFFE, which in page 2 gives 0x3FFFE.
    // A count of 1 means two words, and the second wraps to 0x20000.
    Write({{0xD8, 0}, {0xD6, 0x45}, {0xC4, 0xFF}, {0xC4, 0xFF}, {0x8B, 2}, {0xC6, 1}, {0xC6, 0}, {0xD4, 1}});
    EXPECT_TRUE(machine.dma.WriteMemory(5, Bytes{1, 2, 3, 4}));
    EXPECT_EQ(MemoryAt(0x3FFFE, 2), (Bytes{1, 2}));
    EXPECT_EQ(MemoryAt(0x20000, 2), (Bytes{3, 4}));
}

}  // namespace
}  // namespace pc
