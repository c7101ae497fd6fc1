// font_maker DEJAVU_FOLDER OUTPUT_FOLDER: makes the driver's six .FNT files from DejaVu Sans Mono.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "formats/bytes.h"
#include "formats/font_file.h"

namespace examples {
namespace {

struct Font {
    const char* fileName;
    const char* typeface;
    double pitch;  ///< Pixels from one column to the next.
    int height;    ///< The rows that the driver draws.

    /// Columns begin on whole pixels, so some lie this far apart.
    int width() const { return static_cast<int>(std::ceil(pitch)); }
    int widthBytes() const { return (width() + 7) / 8; }
};

constexpr const char* kUpright = "DejaVuSansMono.ttf";
constexpr const char* kBoldOblique = "DejaVuSansMono-BoldOblique.ttf";

constexpr Font kFonts[] = {
    {"LO80.FNT", kUpright, 20.4, 16},  {"HI80.FNT", kUpright, 20.4, 33},       {"LO132.FNT", kUpright, 12.2, 12},
    {"HI132.FNT", kUpright, 12.2, 24}, {"LO80BI.FNT", kBoldOblique, 20.4, 16}, {"HI80BI.FNT", kBoldOblique, 20.4, 33},
};

constexpr int kFirstCode = 0x20, kLastCode = 0xFF;
constexpr int kFirstBeyondAscii = 0x7F;
constexpr std::u16string_view kBeyondAscii =
    u"⌂ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
    u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    u"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
static_assert(kFirstBeyondAscii + kBeyondAscii.size() == kLastCode + 1);

char16_t FromCodePage437(int code) { return code < kFirstBeyondAscii ? code : kBeyondAscii[code - kFirstBeyondAscii]; }

/// Shades, rules and blocks, which must meet their neighbours.
bool IsDrawing(int code) { return code >= 0xB0 && code <= 0xDF; }

void Check(FT_Error error, const std::string& what) {
    if (error != 0) throw std::runtime_error("cannot " + what);
}

/// A typeface, stretched so that its advance and its line take a given number of pixels.
class Typeface {
public:
    Typeface(FT_Library library, const std::string& path, double advance, int lineHeight) {
        FT_Face face = nullptr;
        Check(FT_New_Face(library, path.c_str(), 0, &face), "read " + path);
        face_.reset(face);
        const double em = face->units_per_EM;
        const double line = face->ascender - face->descender;
        const long width = std::lround(advance * em / face->max_advance_width);
        Check(FT_Set_Pixel_Sizes(face, width, std::lround(lineHeight * em / line)), "scale " + path);
        baseline_ = static_cast<int>(std::lround(lineHeight * face->ascender / line));
    }

    /// Draws into the first `width` pixels of rows of `widthBytes` bytes. What does not fit is cut off.
    void Draw(char16_t character, formats::ByteSpan glyph, int widthBytes, int width) {
        const FT_UInt index = FT_Get_Char_Index(face_.get(), character);
        Check(index == 0 || FT_Load_Glyph(face_.get(), index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO),
              "draw character " + std::to_string(character));
        const FT_GlyphSlotRec& slot = *face_->glyph;
        const int height = static_cast<int>(glyph.size()) / widthBytes;
        for (int row = 0; row < static_cast<int>(slot.bitmap.rows); ++row) {
            for (int column = 0; column < static_cast<int>(slot.bitmap.width); ++column) {
                const bool black = (slot.bitmap.buffer[row * slot.bitmap.pitch + column / 8] & Bit(column)) != 0;
                const int x = slot.bitmap_left + column, y = baseline_ - slot.bitmap_top + row;
                if (black && x >= 0 && x < width && y >= 0 && y < height) glyph[y * widthBytes + x / 8] |= Bit(x);
            }
        }
    }

private:
    static uint8_t Bit(int x) { return 0x80 >> x % 8; }

    std::unique_ptr<FT_FaceRec, decltype(&FT_Done_Face)> face_{nullptr, FT_Done_Face};
    int baseline_ = 0;
};

formats::Bytes MakeFont(FT_Library library, const std::filesystem::path& typefaces, const Font& font) {
    Typeface letters(library, typefaces / font.typeface, font.pitch, font.height);
    // A row too high, so that rounding leaves no gap above the next line.
    Typeface drawings(library, typefaces / kUpright, font.width(), font.height + 1);

    const formats::FontHeader header{.firstCharacter = kFirstCode,
                                     .lastCharacter = kLastCode,
                                     .widthBytes = static_cast<uint16_t>(font.widthBytes()),
                                     .height = static_cast<uint16_t>(font.height)};
    formats::Bytes file;
    formats::Append(file, formats::BytesOf(header));
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        formats::Bytes glyph(header.GlyphSize());
        if (IsDrawing(code)) {
            drawings.Draw(FromCodePage437(code), glyph, font.widthBytes(), font.width());
        } else {
            // A slanted letter leans into the next column, where the driver lays the two over each other.
            letters.Draw(FromCodePage437(code), glyph, font.widthBytes(), font.widthBytes() * 8);
        }
        formats::Append(file, glyph);
    }
    return file;
}

void MakeFonts(const std::filesystem::path& typefaces, const std::filesystem::path& output) {
    FT_Library library = nullptr;
    Check(FT_Init_FreeType(&library), "start FreeType");
    const std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> started(library, FT_Done_FreeType);
    for (const Font& font : kFonts) {
        const formats::Bytes content = MakeFont(library, typefaces, font);
        std::ofstream file(output / font.fileName, std::ios::binary);
        Check(!(file << formats::AsText(content) << std::flush), std::string("write ") + font.fileName);
    }
}

}  // namespace
}  // namespace examples

int main(int count, char** arguments) try {
    if (count != 3) throw std::runtime_error("usage: font_maker DEJAVU_FOLDER OUTPUT_FOLDER");
    examples::MakeFonts(arguments[1], arguments[2]);
} catch (const std::exception& error) {
    std::cerr << "font_maker: " << error.what() << '\n';
    return 1;
}
