#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/pc/clock.h"
#include "platform/pc/port_bus.h"

namespace pc {

namespace com2 {

constexpr uint16_t kData = 0x2F8;             ///< With the divisor latch open: the divisor's low byte.
constexpr uint16_t kInterruptEnable = 0x2F9;  ///< With the divisor latch open: its high byte.
constexpr uint16_t kInterruptIdentification = 0x2FA;
constexpr uint16_t kLineControl = 0x2FB;
constexpr uint16_t kModemControl = 0x2FC;
constexpr uint16_t kLineStatus = 0x2FD;
constexpr uint16_t kModemStatus = 0x2FE;

constexpr uint8_t kDivisorLatchOpen = 0x80;
constexpr uint8_t kDataReady = 0x01;
constexpr uint8_t kTransmitterEmpty = 0x20;

}  // namespace com2

/// COM2, polled, with a terminal on it.
class SerialPort final : public PortDevice {
public:
    SerialPort(Clock& clock, PortBus& bus);

    uint8_t ReadPort(uint16_t port) override;
    void WritePort(uint16_t port, uint8_t value) override;

    uint16_t divisor = 48;
    uint8_t lineControl = 0;
    uint8_t modemControl = 0;
    std::string shown;       ///< What the terminal has been sent.
    std::deque<char> typed;  ///< What the terminal has sent and the PC has not read.

private:
    Clock& clock_;
    Time sendingUntil_{};
};

}  // namespace pc
