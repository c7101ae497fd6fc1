/*
 * Folds case, trims, and converts numbers; only TakeDecimal changes its caller's view, to step
 * past the digits.
 */
#include "formats/text.h"

#include <algorithm>

namespace formats {

std::string ToUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = ToUpper(c);
    return upper;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // With both ends given, texts of different lengths are unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return ToUpper(x) == ToUpper(y); });
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t first = text.find_first_not_of(kSpace);
    // For blank or empty text, substr would throw at npos.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) + 1 - first);
}

uint32_t TakeDecimal(std::string_view& text) {
    uint64_t value = 0;
    for (; !text.empty() && IsDigit(text.front()); text.remove_prefix(1)) {
        // Clamping at each step keeps the product within 64 bits, and further digits are still
        // consumed.
        value = std::min<uint64_t>(value * 10 + (text.front() - '0'), UINT32_MAX);
    }
    return static_cast<uint32_t>(value);
}

std::string Hex(uint32_t value, int digits) {
    std::string text;
    // Highest digit first; `digits` may be at most 8, as a shift by 32 is undefined.
    for (int digit = digits - 1; digit >= 0; --digit) text += "0123456789ABCDEF"[value >> 4 * digit & 0xF];
    return text;
}

std::string TwoDigits(unsigned value) {
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

}  // namespace formats
