#pragma once

#include <compare>
#include <cstdint>

#include "formats/little_endian.h"

namespace formats {

/// A date packed as DOS packs it. Packed values sort in calendar order. Fields are not checked.
struct FatDate {
    static constexpr int kFirstYear = 1980;

    Le<uint16_t> packed;

    static constexpr FatDate Of(int year, int month, int day) {
        return {static_cast<uint16_t>((year - kFirstYear) * 512 + month * 32 + day)};
    }
    constexpr int year() const { return kFirstYear + (packed >> 9); }
    constexpr int month() const { return packed >> 5 & 0x0F; }
    constexpr int day() const { return packed & 0x1F; }

    constexpr bool operator==(const FatDate& other) const { return packed.value() == other.packed.value(); }
    constexpr auto operator<=>(const FatDate& other) const { return packed.value() <=> other.packed.value(); }
};

/// A time of day packed as DOS packs it, to two seconds.
struct FatTime {
    Le<uint16_t> packed;

    static constexpr FatTime Of(int hour, int minute, int second) {
        return {static_cast<uint16_t>(hour * 2048 + minute * 32 + second / 2)};
    }
    constexpr int hour() const { return packed >> 11; }
    constexpr int minute() const { return packed >> 5 & 0x3F; }
    constexpr int second() const { return (packed & 0x1F) * 2; }

    constexpr bool operator==(const FatTime& other) const { return packed.value() == other.packed.value(); }
    constexpr auto operator<=>(const FatTime& other) const { return packed.value() <=> other.packed.value(); }
};

}  // namespace formats
