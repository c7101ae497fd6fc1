#pragma once

#include <cstdint>

#include "driver/core/line_record.h"
#include "formats/date_time.h"
#include "platform/dos/dos.h"

namespace driver {

/// A moment that lies some ticks ahead. It keeps its distance across midnight, where the BIOS count starts again.
struct Deadline {
    uint32_t start = 0;
    uint32_t ticks = 0;
};

/// The calendar of the file server or of DOS, and the BIOS tick count.
class Clock {
public:
    Clock(dos::Dos& dos, const ConfigImage& config) : dos_(dos), config_(config) {}

    DateTime ReadClock();
    uint32_t SecondsSince1900();
    /// Sets the header's date to today and its time to now, from one reading.
    void Stamp(ControlHeader& header);

    uint32_t ReadBiosTicks() { return dos_.pc.bios.ReadTickCount(); }
    /// Seconds since midnight, at 18.2 ticks each.
    uint32_t TickSeconds();
    /// The `TickSeconds` that have passed since that reading of them, also across midnight.
    uint32_t TickSecondsSince(uint32_t earlier);

    Deadline After(uint32_t ticks) { return {ReadBiosTicks(), ticks}; }
    bool Reached(const Deadline& deadline);
    /// One tick later than `Reached`.
    bool Passed(const Deadline& deadline) { return Reached({deadline.start, deadline.ticks + 1}); }

    /// Busy waits: for installation only.
    void WaitTicks(uint16_t ticks);
    /// In counts of the 8253, of which 65536 make a tick.
    void WaitTimerCounts(uint16_t counts);

    /// Sets `connectStart` to now, as `MarkConnected` does.
    void StartConnectTime(LineRecord& line);
    void MarkConnected(LineRecord& line);
    void UpdateConnectTime(LineRecord& line);
    /// Starts the connect time, or keeps it up to date.
    void TrackConnection(LineRecord& line) { line.connectStart == 0 ? MarkConnected(line) : UpdateConnectTime(line); }

private:
    dos::Dos& dos_;
    const ConfigImage& config_;
};

}  // namespace driver
