#pragma once

#include <cstdint>

#include "driver/core/vocabulary.h"
#include "platform/pc/processor.h"

namespace driver::satisfaxtion {

/// Offsets from a board's I/O base.
enum class Port : uint16_t {
    Status = 0,
    Doorbell = 1,  ///< Written after a command. Read after a message, as its acknowledgement.
    Fifo = 2,
    Mode = 3,
    EndOfTransfer = 4,
    AddressLow = 5,
    AddressMiddle = 6,
    AddressHigh = 7,
    Control = 8,
    Data = 9,
    IrqSelect = 13,
    IdCounter = 15,
    InterruptMask = 0x1000,
    InterruptStatus = 0x1001,  ///< An asserted line reads 0.
    InterruptForce = 0x1002,
};

class BoardPorts {
public:
    BoardPorts(pc::Processor& cpu, uint16_t ioBase) : cpu_(cpu), ioBase_(ioBase) {}

    uint16_t ioBase() const { return ioBase_; }

    uint8_t Read(Port port) { return cpu_.ReadPort(At(port)); }
    void Write(Port port, uint8_t value) { cpu_.WritePort(At(port), value); }
    void ReadBlock(Port port, ByteSpan block) { cpu_.ReadPortBlock(At(port), block); }
    void WriteBlock(Port port, ByteView block) { cpu_.WritePortBlock(At(port), block); }
    void WriteBack(Port port) { Write(port, Read(port)); }

    bool TakesCommand() { return (Read(Port::Status) & kTakesCommand) != 0; }
    bool HasMessage() { return (Read(Port::Status) & kHasMessage) != 0; }

    /// Points the data port at a place in the board's memory.
    void SetAddress(uint32_t address) {
        Write(Port::AddressLow, static_cast<uint8_t>(address));
        Write(Port::AddressMiddle, static_cast<uint8_t>(address >> 8));
        Write(Port::AddressHigh, static_cast<uint8_t>(address >> 16));
    }

private:
    static constexpr uint8_t kTakesCommand = 0x01;
    static constexpr uint8_t kHasMessage = 0x02;

    uint16_t At(Port port) const { return ioBase_ + static_cast<uint16_t>(port); }

    pc::Processor& cpu_;
    uint16_t ioBase_;
};

}  // namespace driver::satisfaxtion
