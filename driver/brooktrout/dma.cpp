/*
 * Shares the PC's DMA channels among the lines and programs the two controllers behind them. A
 * line first acquires its channel through the queue, then programs it for one block, and releases
 * it when the transfer is over. The board's own enable bit follows ownership: it is set after the
 * channel is won and cleared when it is given up.
 */
#include "driver/brooktrout/dma.h"

namespace driver::brooktrout {
namespace {

struct Controller {
    uint16_t firstPort, portSpacing;
    uint16_t flipFlopPort, modePort, maskPort;
    int unitShift;  // The second controller counts in words.
};
constexpr Controller kControllers[] = {{0x00, 1, 0x0C, 0x0B, 0x0A, 0}, {0xC0, 2, 0xD8, 0xD6, 0xD4, 1}};
// Indexed by the channel number, 0 to 7, across both controllers. The ports follow no regular
// order, hence the table.
constexpr uint16_t kPagePorts[] = {0x87, 0x83, 0x81, 0x82, 0x8F, 0x8B, 0x89, 0x8A};
constexpr uint8_t kChannelsPerController = 4;

// Single transfers at rising addresses.
constexpr uint8_t kModeToBoard = 0x48;
constexpr uint8_t kModeFromBoard = 0x44;

void SetDmaEnable(Line& line, bool enabled) {
    if (!line.boards.family.loadable) return;
    // The register is read first so that its other bits are written back as they were.
    const uint8_t status = line.cpu.ReadPort(line.statusPort());
    line.cpu.WritePort(line.statusPort(), enabled ? status | kDmaEnable : status & ~kDmaEnable);
}

// Both bytes go through one port, low byte first, which relies on the flip-flop having been reset
// beforehand.
void WriteRegister(pc::Processor& cpu, uint16_t port, uint16_t value) {
    cpu.WritePort(port, LowByte(value));
    cpu.WritePort(port, HighByte(value));
}

}  // namespace

bool AcquireDma(Line& line) {
    if (!line.boards.dmaQueues[line.dmaChannel].Acquire(line.lineNumber)) return false;
    SetDmaEnable(line, true);
    return true;
}

void ReleaseDma(Line& line) {
    DmaQueue& queue = line.boards.dmaQueues[line.dmaChannel];
    // The line may be waiting and not own the channel. It then loses its place, and neither the
    // enable bit nor dmaReleased is touched.
    queue.Leave(line.lineNumber);
    if (!queue.Release(line.lineNumber)) return;
    SetDmaEnable(line, false);
    line.boards.dmaReleased = true;
}

void ProgramDma(Line& line, DmaDirection direction, const RingBlock& block) {
    const Controller& controller = kControllers[line.dmaChannel / kChannelsPerController];
    const uint8_t channel = line.dmaChannel % kChannelsPerController;
    // Channel 5 is channel 1 of the second controller: its address port is 0xC0 + 2 * 1 * 2 =
    // 0xC4, and its count port is 0xC6.
    const uint16_t addressPort = controller.firstPort + 2 * channel * controller.portSpacing;
    const uint32_t address = block.address >> controller.unitShift;

    pc::Processor& cpu = line.cpu;
    cpu.WritePort(controller.flipFlopPort, 0);
    cpu.WritePort(controller.modePort, channel | (direction == DmaDirection::ToBoard ? kModeToBoard : kModeFromBoard));
    WriteRegister(cpu, addressPort, static_cast<uint16_t>(address));
    // On the second controller, address 0x32340 becomes word address 0x191A0: 0x91A0 goes to the
    // address register and 2 to the page port.
    cpu.WritePort(kPagePorts[line.dmaChannel], address >> 16 << controller.unitShift);
    // The controller moves one unit more than its count register says.
    WriteRegister(cpu, addressPort + controller.portSpacing, (block.data.size() >> controller.unitShift) - 1);
    // Unmasking comes last, so that no transfer can start on half-written registers.
    cpu.WritePort(controller.maskPort, channel);
}

}  // namespace driver::brooktrout
