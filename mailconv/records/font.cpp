#include "mailconv/records/font.h"

#include <array>

#include "formats/text.h"

namespace mailconv {
namespace {

constexpr size_t kCodeLength = 4;
constexpr uint8_t kCodedAttributes = FontId::kBold | FontId::kItalic | FontId::kUnderline;
constexpr std::string_view kAttributeDigitMap = "71234560";

// A row for each colour, a column for each attribute digit.
constexpr std::array<std::string_view, 16> kColourDigitTable = {
    "7F00F000", "01234567", "CCCCC6CC", "2486222A", "BB99B999", "DDDDDFDD", "19329C3E", "6068588B",
    "42447444", "AA7AAAA2", "37113111", "55556755", "EEEEEE76", "93B713B3", "F8FB8BE8", "01234567",
};

int AttributeCode(FontId font) { return font.attributes & kCodedAttributes; }
size_t Colour(FontId font) { return font.colour < kColourDigitTable.size() ? font.colour : 0; }

std::string Code(char letter, FontId font) {
    const char digit = kAttributeDigitMap[AttributeCode(font)];
    return {'^', letter, digit, kColourDigitTable[Colour(font)][digit - '0']};
}

}  // namespace

std::string FontCode(FontId font) { return Code('C', font); }

std::string FontCodeIfChanged(FontId current, FontId wanted) {
    const bool same = AttributeCode(current) == AttributeCode(wanted) && Colour(current) == Colour(wanted);
    return same ? std::string() : FontCode(wanted);
}

std::string BaseFontLine() { return Code('B', DefaultFont()) + "\r\n"; }

size_t RecogniseFontCode(std::string_view text) {
    if (text.size() < kCodeLength || text[0] != '^' || formats::ToUpper(text[1]) != 'C') return 0;
    const char colour = formats::ToUpper(text[3]);
    const bool valid =
        text[2] >= '0' && text[2] <= '7' && (formats::IsDigit(colour) || (colour >= 'A' && colour <= 'F'));
    return valid ? kCodeLength : 0;
}

}  // namespace mailconv
