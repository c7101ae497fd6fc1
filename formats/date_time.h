#pragma once

#include <cstdint>

#include "formats/fat_time.h"

namespace formats {

constexpr int64_t kSecondsPerDay = 86400;

struct DateTime {
    int year = FatDate::kFirstYear;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    /// Seconds count from the start of 1970, without time zones.
    static DateTime FromSeconds(int64_t seconds);
    int64_t ToSeconds() const;

    FatDate fatDate() const { return FatDate::Of(year, month, day); }
    FatTime fatTime() const { return FatTime::Of(hour, minute, second); }
};

}  // namespace formats
