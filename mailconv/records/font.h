#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Text items carry font changes as codes of four characters: "^C", an attribute digit and a colour digit.
namespace mailconv {

struct FontId {
    static constexpr uint8_t kBold = 0x01;
    static constexpr uint8_t kItalic = 0x02;
    static constexpr uint8_t kUnderline = 0x04;
    static constexpr uint8_t kStrikeThrough = 0x08;
    static constexpr uint8_t kSuperscript = 0x10;
    static constexpr uint8_t kSubscript = 0x20;

    uint8_t face = 0;
    uint8_t attributes = 0;
    uint8_t colour = 0;
    uint8_t size = 0;

    bool Has(uint8_t attribute) const { return (attributes & attribute) != 0; }
};

/// The font that every text item starts in, with `attributes` added.
constexpr FontId DefaultFont(uint8_t attributes = 0) { return {.face = 4, .attributes = attributes, .size = 10}; }

std::string FontCode(FontId font);
/// The code of `wanted`, or nothing when it is also that of `current`: face and size have no code.
std::string FontCodeIfChanged(FontId current, FontId wanted);
/// The first line of an item: "^B" and the digits of the default font.
std::string BaseFontLine();
/// The length of the code that `text` starts with, or 0.
size_t RecogniseFontCode(std::string_view text);

}  // namespace mailconv
