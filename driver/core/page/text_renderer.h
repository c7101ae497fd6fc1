#pragma once

#include <array>
#include <span>
#include <string_view>

#include "driver/core/page/glyph_cache.h"
#include "formats/font_file.h"
#include "platform/dos/dos.h"

namespace driver {

/// Draws lines of text in the fonts under FONTS\, which stay open once they have been used.
class TextRenderer {
public:
    struct Rendered {
        Status status = Status::Ok;
        std::span<const Scanline> scanlines;  ///< Valid until the next call.
    };

    TextRenderer(dos::Dos& dos, const ConfigImage& config) : dos_(dos), config_(config) {}

    /// Fails with the DOS error code, or with `BadDataFile` for a font that cannot be used.
    [[nodiscard]] Rendered RenderTextLine(std::string_view text, DataFormat fontId);
    void ResetLineCycle() { lineCounter_ = 0; }

private:
    static constexpr size_t kLargestGlyph = 512;

    struct HeaderFont {
        DataFormat id;
        std::string_view fileName;
        size_t xDivisor;
        /// Heights that lines take in turn, so that on average they keep 6 or 8 to the inch.
        std::vector<uint16_t> cycle;
        dos::File file{};
        FontHeader header{};
    };

    Status Open(HeaderFont& font);
    const uint8_t* Glyph(HeaderFont& font, uint8_t character);
    void Draw(const HeaderFont& font, const uint8_t* glyph, size_t x);

    dos::Dos& dos_;
    const ConfigImage& config_;
    std::array<HeaderFont, 6> fonts_{{
        {DataFormat::Text80Normal, "FONTS\\LO80.FNT", 100, {16, 16, 17}},
        {DataFormat::Text80Fine, "FONTS\\HI80.FNT", 100, {33, 33, 32}},
        {DataFormat::Text132Normal, "FONTS\\LO132.FNT", 167, {12, 12, 12, 13}},
        {DataFormat::Text132Fine, "FONTS\\HI132.FNT", 167, {24, 25}},
        {DataFormat::HeaderNormal, "FONTS\\LO80BI.FNT", 100, {16, 16, 17}},
        {DataFormat::HeaderFine, "FONTS\\HI80BI.FNT", 100, {33, 33, 32}},
    }};
    GlyphCache cache_;
    std::array<uint8_t, kLargestGlyph> glyph_{};
    std::array<Scanline, 33> band_{};
    uint16_t lineCounter_ = 0;
};

}  // namespace driver
