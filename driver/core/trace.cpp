/*
 * Sends trace text to COM2 by polling the port directly, and scrolls a text screen in video
 * memory. The first character sets the port up; after each one the code waits for the transmitter
 * to empty and then obeys XON/XOFF from the far end.
 */
#include "driver/core/trace.h"

#include <algorithm>
#include <utility>

namespace driver {
namespace {

using namespace pc::com2;

constexpr uint8_t kEightBitsNoParity = 0x03;
constexpr uint8_t kDivisorFor38400 = 3;
constexpr uint8_t kDtrAndRts = 0x03;
constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;

constexpr size_t kScreenLineBytes = 80 * size_t{2};  // A cell is a character and its attribute.
constexpr size_t kLastScreenLine = 24 * kScreenLineBytes;
constexpr uint8_t kGreyOnBlack = 0x07;

}  // namespace

void Trace::PutChar(char character) {
    if (!std::exchange(portReady_, true)) SetUpPort();
    pc_.cpu.WritePort(kData, character);
    while (!StatusShows(kTransmitterEmpty)) {
    }
    // Input other than an XOFF is dropped. After an XOFF the inner loop discards everything up to
    // the XON; an empty port compares as unequal too, so the wait goes on.
    while (const std::optional<char> received = PollInput()) {
        if (received != kXoff) continue;
        while (PollInput() != kXon) {
        }
        return;
    }
}

std::optional<char> Trace::PollInput() {
    if (!StatusShows(kDataReady)) return std::nullopt;
    return static_cast<char>(pc_.cpu.ReadPort(kData) & 0x7F);
}

void Trace::ScrollScreen(uint16_t screenSegment) {
    const formats::ByteSpan screen = pc_.memory.At(pc::AddressOf(screenSegment), kLastScreenLine + kScreenLineBytes);
    std::copy(screen.begin() + kScreenLineBytes, screen.end(), screen.begin());
    for (size_t cell = kLastScreenLine; cell < screen.size(); cell += 2) {
        screen[cell] = ' ';
        screen[cell + 1] = kGreyOnBlack;
    }
    screenPosition_ = kLastScreenLine;
}

void Trace::SetUpPort() {
    pc::Processor& cpu = pc_.cpu;
    cpu.WritePort(kLineControl, kDivisorLatchOpen | kEightBitsNoParity);
    // With the latch open, this write and the next set the divisor's high and low bytes: 115200 /
    // 3 = 38400. Once it is closed, a 0 in the same register turns the port's interrupts off.
    cpu.WritePort(kInterruptEnable, 0);
    cpu.WritePort(kData, kDivisorFor38400);
    cpu.WritePort(kLineControl, kEightBitsNoParity);
    cpu.WritePort(kModemControl, kDtrAndRts);
    cpu.WritePort(kInterruptEnable, 0);
    for (const uint16_t port : {kInterruptIdentification, kModemStatus, kLineStatus}) cpu.ReadPort(port);
}

}  // namespace driver
