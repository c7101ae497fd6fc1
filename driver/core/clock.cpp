/*
 * Gives the driver its calendar time, its tick-based intervals and the connect time of each line.
 * Dates come from the file server or DOS, while deadlines and durations rest on the BIOS tick
 * count, which restarts at midnight. Differences are therefore taken modulo one day, and a span of
 * a full day or more cannot be told from a shorter one.
 */
#include "driver/core/clock.h"

#include <algorithm>

namespace driver {
namespace {

// Divides by 18.2 in whole numbers: 182 ticks make 10 seconds.
constexpr uint32_t ToSeconds(uint32_t ticks) { return ticks * 10 / 182; }

// 18.2 is a little less than the true rate, so a day has half a minute more of these seconds.
constexpr uint32_t kTickSecondsPerDay = ToSeconds(pc::kTicksPerDay) + 1;

uint32_t TicksBetween(uint32_t earlier, uint32_t later) {
    // The day is added before the subtraction so that the unsigned value cannot fall below 0. From
    // 10 ticks before midnight to 5 after it gives 15.
    return (later + pc::kTicksPerDay - earlier) % pc::kTicksPerDay;
}

}  // namespace

DateTime Clock::ReadClock() {
    const auto server = config_.flags.dosClock ? std::nullopt : dos_.GetServerDateTime();
    // Month 0 counts as no answer, and DOS is asked instead.
    if (!server || server->month == 0) return dos_.GetDateTime();
    // Year 80 becomes 1980, and 79 becomes 2079.
    const int year = server->year + (server->year < 80 ? 2000 : 1900);
    return {year, server->month, server->day, server->hour, server->minute, server->second};
}

uint32_t Clock::SecondsSince1900() {
    return static_cast<uint32_t>(ReadClock().ToSeconds() - DateTime{.year = 1900}.ToSeconds());
}

void Clock::Stamp(ControlHeader& header) {
    const DateTime now = ReadClock();
    header.date = now.fatDate();
    header.time = now.fatTime();
}

uint32_t Clock::TickSeconds() { return ToSeconds(ReadBiosTicks()); }

uint32_t Clock::TickSecondsSince(uint32_t earlier) {
    return (TickSeconds() + kTickSecondsPerDay - earlier) % kTickSecondsPerDay;
}

bool Clock::Reached(const Deadline& deadline) {
    return TicksBetween(deadline.start, ReadBiosTicks()) >= deadline.ticks;
}

// The first tick is already partly over at the start, so a wait of n ticks lasts between n - 1 and
// n.
void Clock::WaitTicks(uint16_t ticks) {
    const auto timeOfDay = [this] {
        pc::Registers registers;
        dos_.pc.cpu.Interrupt(pc::kTimeOfDayInterrupt, registers);
        return uint32_t{registers.cx} << 16 | registers.dx;
    };
    for (const uint32_t start = timeOfDay(); TicksBetween(start, timeOfDay()) < ticks;) dos_.pc.cpu.WaitForDevices();
}

void Clock::WaitTimerCounts(uint16_t counts) {
    const auto readCounter = [&cpu = dos_.pc.cpu] {
        // An interrupt handler that used the timer between the latch and the two reads could mix
        // up the bytes.
        const pc::InterruptsDisabled latched(cpu);
        cpu.WritePort(pc::kTimerControlPort, pc::kLatchTimerCounter);
        const uint8_t low = cpu.ReadPort(pc::kTimerCounterPort);
        return MakeWord(cpu.ReadPort(pc::kTimerCounterPort), low);
    };
    uint16_t previous = readCounter();
    for (uint32_t waited = 0; waited < counts;) {
        const uint16_t current = readCounter();
        // The counter runs down, and the 16-bit cast carries the difference through 0: from 100 to
        // 65436 is 200 counts.
        waited += static_cast<uint16_t>(previous - current);
        previous = current;
    }
}

// In the first second after midnight the count is 0, which would mean that the line is not connected.
void Clock::StartConnectTime(LineRecord& line) { line.connectStart = std::max(TickSeconds(), uint32_t{1}); }

void Clock::MarkConnected(LineRecord& line) {
    if (line.connectStart != 0) return;
    StartConnectTime(line);
    // A job that has already failed may still place its call, and must keep the reason.
    if (!line.errorFlag) line.header.status = Status::Connected;
}

void Clock::UpdateConnectTime(LineRecord& line) {
    if (line.connectStart == 0) return;
    // Worked out anew from the start each time, so calls may come at uneven intervals. 3725
    // seconds give 1 hour, 2 minutes and 5 seconds.
    const uint32_t elapsed = TickSecondsSince(line.connectStart);
    line.header.connectTime = {.seconds = static_cast<uint8_t>(elapsed % 60),
                               .minutes = static_cast<uint8_t>(elapsed / 60 % 60),
                               .hours = static_cast<uint8_t>(elapsed / 3600)};
}

}  // namespace driver
