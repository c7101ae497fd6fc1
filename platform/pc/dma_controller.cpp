#include "platform/pc/dma_controller.h"

#include <algorithm>

namespace pc {
namespace {

using namespace formats;

constexpr uint16_t kRegisters = 16;
// The second chip's registers lie on every other port.
constexpr uint16_t kSecondChipPort = 0xC0;
constexpr std::array<uint16_t, kDmaChannels> kPagePorts = {0x87, 0x83, 0x81, 0x82, 0x8F, 0x8B, 0x89, 0x8A};

constexpr uint16_t kSingleMaskRegister = 10, kModeRegister = 11, kClearFlipFlopRegister = 12;
constexpr uint8_t kChannelsPerChip = 4;
constexpr uint8_t kCascadeChannel = 4;
constexpr uint8_t kMaskBit = 0x04;
constexpr uint8_t kSingleRead = 0x48, kSingleWrite = 0x44;
constexpr size_t kAddresses = 0x10000;

}  // namespace

DmaController::DmaController(PortBus& bus, Memory& memory) : memory_(memory) {
    bus.Attach(0, kRegisters, *this);
    bus.Attach(kSecondChipPort, 2 * kRegisters, *this);
    for (const uint16_t port : kPagePorts) bus.Attach(port, 1, *this);
}

bool DmaController::ReadMemory(uint8_t channel, ByteSpan target) {
    return Transfer(channel, kSingleRead, target.size(), [&](ByteSpan stretch, size_t done) {
        std::copy(stretch.begin(), stretch.end(), target.begin() + done);
    });
}

bool DmaController::WriteMemory(uint8_t channel, ByteView source) {
    return Transfer(channel, kSingleWrite, source.size(), [&](ByteSpan stretch, size_t done) {
        std::copy_n(source.begin() + done, stretch.size(), stretch.begin());
    });
}

bool DmaController::Transfer(uint8_t number, uint8_t mode, size_t size, const Mover& move) {
    if (number >= kDmaChannels || number == kCascadeChannel) return false;
    Channel& channel = channels_[number];
    const size_t unit = number < kChannelsPerChip ? 1 : 2;
    if (channel.mode != mode || size % unit != 0) return false;
    for (size_t done = 0; done < size;) {
        if (channel.masked) return false;
        const size_t toGo = channel.count + size_t{1};
        const size_t units = std::min({(size - done) / unit, toGo, kAddresses - channel.address});
        move(memory_.At((channel.page / unit * kAddresses + channel.address) * unit, units * unit), done);
        channel.address += units;
        channel.count -= units;
        channel.masked = units == toGo;
        done += units * unit;
    }
    return true;
}

void DmaController::WritePort(uint16_t port, uint8_t value) {
    if (port < kRegisters) return WriteRegister(0, port, value);
    if (port >= kSecondChipPort) return WriteRegister(1, (port - kSecondChipPort) / 2, value);
    constexpr uint8_t kPagesInAMegabyte = 16;
    channels_.at(std::find(kPagePorts.begin(), kPagePorts.end(), port) - kPagePorts.begin()).page =
        value % kPagesInAMegabyte;
}

void DmaController::WriteRegister(size_t chip, uint16_t index, uint8_t value) {
    Channel* const channels = &channels_[chip * kChannelsPerChip];
    bool& highByte = highByteNext_[chip];
    if (index < 2 * kChannelsPerChip) {
        uint16_t& word = index % 2 == 0 ? channels[index / 2].address : channels[index / 2].count;
        word = highByte ? MakeWord(value, LowByte(word)) : MakeWord(HighByte(word), value);
        highByte = !highByte;
    } else if (index == kSingleMaskRegister) {
        channels[value % kChannelsPerChip].masked = (value & kMaskBit) != 0;
    } else if (index == kModeRegister) {
        channels[value % kChannelsPerChip].mode = value - value % kChannelsPerChip;
    } else if (index == kClearFlipFlopRegister) {
        highByte = false;
    }
}

}  // namespace pc
