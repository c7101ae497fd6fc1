#include "driver/core/page/text_renderer.h"

#include <algorithm>

#include "driver/core/dos_error.h"

namespace driver {
namespace {

constexpr size_t kLeftMargin = 64;
// Divided by a font's x divisor, the pixels from one column to the next.
constexpr size_t kScaledPitch = 2040;

}  // namespace

TextRenderer::Rendered TextRenderer::RenderTextLine(std::string_view text, DataFormat fontId) {
    const auto font =
        std::find_if(fonts_.begin(), fonts_.end(), [&](const HeaderFont& row) { return row.id == fontId; });
    if (font == fonts_.end()) return {CasErrorCode::BadDataFile};
    if (const Status opened = Open(*font); IsError(opened)) return {opened};

    band_ = {};
    for (size_t column = 0; column < text.size(); ++column) {
        const auto character = static_cast<uint8_t>(text[column]);
        if (character < font->header.firstCharacter || character > font->header.lastCharacter) continue;
        const uint8_t* glyph = Glyph(*font, character);
        if (glyph == nullptr) return {DataFileErrorCode(dos_)};
        const size_t x = kLeftMargin + (column * kScaledPitch + font->xDivisor / 2) / font->xDivisor;
        if (x / 8 + font->header.widthBytes > kScanlineBytes) break;
        Draw(*font, glyph, x);
    }
    return {Status::Ok, std::span(band_).first(font->cycle[lineCounter_++ % font->cycle.size()])};
}

Status TextRenderer::Open(HeaderFont& font) {
    if (font.file) return Status::Ok;
    dos::File file = dos::File::Open(dos_.files, std::string(config_.queuePath.view()).append(font.fileName));
    if (!file || !file.Read(font.header)) return DataFileErrorCode(dos_);
    const size_t size = font.header.GlyphSize();
    if (size == 0 || size > kLargestGlyph || font.header.firstCharacter > font.header.lastCharacter) {
        return CasErrorCode::BadDataFile;
    }
    font.file = std::move(file);
    return Status::Ok;
}

const uint8_t* TextRenderer::Glyph(HeaderFont& font, uint8_t character) {
    if (const uint8_t* cached = cache_.Find(font.id, character)) return cached;
    const ByteSpan glyph = ByteSpan(glyph_).first(font.header.GlyphSize());
    const size_t offset = sizeof(FontHeader) + (character - font.header.firstCharacter) * glyph.size();
    if (!font.file.Seek(offset) || !font.file.ReadAll(glyph)) return nullptr;
    if (glyph.size() <= GlyphCache::kLargestGlyph) cache_.Store(font.id, character, glyph);
    return glyph.data();
}

void TextRenderer::Draw(const HeaderFont& font, const uint8_t* glyph, size_t x) {
    const size_t rows = std::min<size_t>(font.cycle.front(), font.header.height);
    const size_t end = x / 8 + font.header.widthBytes;
    for (Scanline& row : std::span(band_).first(rows)) {
        for (size_t byte = x / 8; byte < end; ++byte) {
            const auto shifted = static_cast<uint16_t>(*glyph++ << (8 - x % 8));
            row[byte] |= HighByte(shifted);
            if (byte + 1 < row.size()) row[byte + 1] |= LowByte(shifted);
        }
    }
}

}  // namespace driver
