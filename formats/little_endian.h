/*
 * Keeps a value as separate bytes, so a field needs no alignment and reads the same on any host.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace formats {

/// An integer or enum that is stored low byte first, at any address.
template <typename T>
class Le {
public:
    constexpr Le() = default;
    constexpr Le(T value) {
        // A negative value is sign-extended and its upper bytes are dropped: int16_t -2 is stored
        // as FE FF.
        for (size_t i = 0; i < sizeof(T); ++i) bytes_[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> 8 * i);
    }

    constexpr T value() const {
        uint64_t bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i) bits |= uint64_t{bytes_[i]} << 8 * i;
        return static_cast<T>(bits);
    }
    constexpr operator T() const { return value(); }

    // The sum is cut to T, so uint16_t 65535 plus 1 becomes 0.
    constexpr Le& operator+=(int64_t amount) { return *this = static_cast<T>(value() + amount); }
    constexpr Le& operator++() { return *this += 1; }

private:
    std::array<uint8_t, sizeof(T)> bytes_{};
};

}  // namespace formats
