#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// ASCII text and numbers as text. Nothing here depends on the locale.
namespace formats {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsLowerCase(char c) { return c >= 'a' && c <= 'z'; }
constexpr char ToUpper(char c) { return IsLowerCase(c) ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ToUpper(std::string_view text);
bool EqualIgnoringCase(std::string_view a, std::string_view b);

/// `text` without the blanks, tabs and line ends around it.
std::string_view Trim(std::string_view text);

/// Takes the leading digits off `text` and gives their value: 0 without any, and the largest there is on overflow.
uint32_t TakeDecimal(std::string_view& text);

/// The low `digits` hexadecimal digits of `value`, in upper case.
std::string Hex(uint32_t value, int digits);
inline std::string HexByte(uint8_t value) { return Hex(value, 2); }
inline std::string HexWord(uint16_t value) { return Hex(value, 4); }

/// The last two decimal digits of `value`.
std::string TwoDigits(unsigned value);

}  // namespace formats
