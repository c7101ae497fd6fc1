#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace formats {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;
using ByteSpan = std::span<uint8_t>;

/// A type whose memory is its layout on disk: it is made of bytes, `Le` and `FixedText`, so it has no padding.
template <typename T>
concept Record = std::is_trivially_copyable_v<T> && alignof(T) == 1;

template <Record T>
ByteView BytesOf(const T& record) {
    return {reinterpret_cast<const uint8_t*>(&record), sizeof(T)};
}

template <Record T>
ByteSpan WritableBytesOf(T& record) {
    return {reinterpret_cast<uint8_t*>(&record), sizeof(T)};
}

/// The record at `offset`. What lies beyond the end of `bytes` reads as 0.
template <Record T>
T RecordAt(ByteView bytes, size_t offset = 0) {
    T record{};
    const ByteSpan target = WritableBytesOf(record);
    std::fill(target.begin(), target.end(), 0);
    if (offset < bytes.size()) std::copy_n(&bytes[offset], std::min(sizeof(T), bytes.size() - offset), target.begin());
    return record;
}

inline ByteView TextBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(ByteView bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

/// The text before the first NUL, or all of `bytes` when there is none.
inline std::string_view TextUpToNul(ByteView bytes) {
    const std::string_view text = AsText(bytes);
    return text.substr(0, text.find('\0'));
}

void Append(Bytes& target, ByteView bytes);

constexpr uint8_t LowByte(uint16_t word) { return static_cast<uint8_t>(word); }
constexpr uint8_t HighByte(uint16_t word) { return static_cast<uint8_t>(word >> 8); }
constexpr uint16_t MakeWord(uint8_t high, uint8_t low) { return static_cast<uint16_t>(high << 8 | low); }

}  // namespace formats
