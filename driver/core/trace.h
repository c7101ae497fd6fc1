#pragma once

#include <cstdint>
#include <optional>

#include "driver/core/text_writer.h"
#include "platform/pc/pc.h"

namespace driver {

/// The debug trace on COM2. It needs neither DOS nor the BIOS, so interrupt handlers may use it, but it waits for the
/// port, and after an XOFF for the XON.
class Trace final : public TextWriter {
public:
    explicit Trace(pc::Pc& machine) : pc_(machine) {}

    void PutChar(char character) override;
    std::optional<char> PollInput();

    /// Moves the text screen at that segment up by a line, and leaves the last one blank.
    void ScrollScreen(uint16_t screenSegment);
    uint16_t screenPosition() const { return screenPosition_; }

private:
    void SetUpPort();
    bool StatusShows(uint8_t bit) { return (pc_.cpu.ReadPort(pc::com2::kLineStatus) & bit) != 0; }

    pc::Pc& pc_;
    bool portReady_ = false;
    uint16_t screenPosition_ = 0;
};

}  // namespace driver
