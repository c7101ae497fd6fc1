/*
 * Turns calendar fields into seconds and back through whole days, without range checks.
 */
#include "formats/date_time.h"

#include <chrono>

namespace formats {
namespace {

namespace chrono = std::chrono;

// A day past the month's end runs on: 31 April counts as 1 May.
chrono::sys_days DayOf(const DateTime& time) { return chrono::year(time.year) / time.month / time.day; }

}  // namespace

DateTime DateTime::FromSeconds(int64_t seconds) {
    const chrono::sys_seconds moment{chrono::seconds(seconds)};
    // Rounds down, not toward zero, so the time within the day is never negative: -1 gives 31
    // December 1969, 23:59:59.
    const auto midnight = chrono::floor<chrono::days>(moment);
    const chrono::year_month_day date(midnight);
    const int inDay = static_cast<int>((moment - midnight).count());
    return {.year = static_cast<int>(date.year()),
            .month = static_cast<int>(static_cast<unsigned>(date.month())),
            .day = static_cast<int>(static_cast<unsigned>(date.day())),
            .hour = inDay / 3600,
            .minute = inDay / 60 % 60,
            .second = inDay % 60};
}

int64_t DateTime::ToSeconds() const {
    return DayOf(*this).time_since_epoch().count() * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

}  // namespace formats
