#include "platform/pc/serial_port.h"

#include "formats/bytes.h"

namespace pc {
namespace {

using namespace com2;

// Ten bits at 115200 baud.
constexpr Time kFastestCharacter = Time(std::chrono::seconds(10)) / 115200;

}  // namespace

SerialPort::SerialPort(Clock& clock, PortBus& bus) : clock_(clock) { bus.Attach(kData, 8, *this); }

uint8_t SerialPort::ReadPort(uint16_t port) {
    if (port == kLineStatus) {
        return (typed.empty() ? 0 : kDataReady) | (clock_.now() < sendingUntil_ ? 0 : kTransmitterEmpty);
    }
    if (port != kData || typed.empty()) return 0;
    const char character = typed.front();
    typed.pop_front();
    return character;
}

void SerialPort::WritePort(uint16_t port, uint8_t value) {
    const bool latchOpen = (lineControl & kDivisorLatchOpen) != 0;
    if (port == kLineControl) {
        lineControl = value;
    } else if (port == kModemControl) {
        modemControl = value;
    } else if (port == kInterruptEnable && latchOpen) {
        divisor = formats::MakeWord(value, formats::LowByte(divisor));
    } else if (port == kData && latchOpen) {
        divisor = formats::MakeWord(formats::HighByte(divisor), value);
    } else if (port == kData && clock_.now() >= sendingUntil_) {
        shown += static_cast<char>(value);
        sendingUntil_ = clock_.now() + kFastestCharacter * divisor;
    }
}

}  // namespace pc
