#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "formats/bytes.h"
#include "formats/fixed_text.h"
#include "formats/little_endian.h"
#include "mailconv/base/status.h"
#include "mailconv/records/font.h"

/// A mail body is a stream of composite-data (CD) records. Distances are in twips, 1440 to the inch.
namespace mailconv {

using formats::Le;

/// The first word of a stream is one of these.
constexpr uint16_t kStreamHeader = 1;
constexpr uint16_t kOtherStreamHeader = 0x0500;

enum class Signature : uint16_t {
    ParagraphStart = 0x0081,
    ParagraphDefinition = 0xFF82,
    ParagraphReference = 0x0083,
    TextRun = 0xFF85,
    DocumentLink1 = 0x008C,
    DocumentLink2 = 0x008D,
    KeywordField = 0xFF8F,
    DocumentLink3 = 0xFF91,
    DocumentLink4 = 0xFF92,
    CgmGraphic = 0xFF93,
    TiffGraphic = 0x0094,
    BitmapHeader = 0x0095,
    BitmapSegment = 0x0096,
    ColourTable = 0x0097,
    PatternTable = 0x0098,
    TableBegin = 0x00A3,
    TableCell = 0x00A4,
    TableEnd = 0x00A5,
    StyleName = 0x00A6,
    SkippedBlockBegin = 0xFFA9,
    SkippedBlockEnd = 0x00AA,
};

// The three forms of a record's header. The length counts the whole record.

struct ByteHeader {
    uint8_t signature = 0;
    uint8_t length = 0;  ///< Neither of the two values below, which stand in its place in the longer forms.
};
struct WordHeader {
    static constexpr uint8_t kMark = 0xFF;
    Le<Signature> signature;
    Le<uint16_t> length;
};
struct LongHeader {
    static constexpr uint8_t kMark = 0x00;
    Le<Signature> signature;
    Le<uint32_t> length;
};

/// One record, header included.
struct CdRecord {
    Signature signature;
    formats::ByteView bytes;

    /// Fields beyond the end of a short record read as 0.
    template <formats::Record T>
    T As(size_t offset = 0) const {
        return formats::RecordAt<T>(bytes, offset);
    }

    /// What follows `offset`, if anything.
    formats::ByteView From(size_t offset) const { return bytes.subspan(std::min(offset, bytes.size())); }

    /// Bytes that the record says it has. Fails when it has not.
    formats::ByteView Stated(size_t offset, size_t length) const {
        if (length > From(offset).size()) Fail(Status::BadRecord);
        return From(offset).first(length);
    }
};

enum class Justification : uint16_t { Left, Right, Full, Centred, NoWrapping };

/// The margin of a paragraph that is not indented.
constexpr int16_t kPageMargin = 1440;

/// As constructed, it is the default definition.
struct ParagraphDefinition {
    WordHeader header{Signature::ParagraphDefinition, 70};
    Le<uint16_t> id;
    Le<Justification> justification;
    Le<int16_t> lineSpacing, spacingBefore, spacingAfter;  ///< In lines.
    Le<int16_t> leftMargin = kPageMargin;
    Le<int16_t> rightMargin;
    Le<int16_t> firstLineMargin = kPageMargin;
    Le<uint16_t> tabCount;
    std::array<Le<int16_t>, 20> tabs{720};
    Le<uint16_t> flags;
    Le<uint32_t> tabKinds;
    Le<uint16_t> furtherFlags;

    bool hidden() const { return (flags & 0x0030) != 0; }
    std::span<const Le<int16_t>> tabStops() const { return {tabs.data(), std::min<size_t>(tabCount, tabs.size())}; }
};
static_assert(sizeof(ParagraphDefinition) == 70);

struct ParagraphReference {
    ByteHeader header;
    Le<uint16_t> id;
};

struct StyleName {
    ByteHeader header;
    std::array<uint8_t, 4> unused{};
    Le<uint16_t> definitionId;
    formats::FixedText<36> name;
};
static_assert(sizeof(StyleName) == 44);

/// The characters follow it, up to the end of the record.
struct TextRunHeader {
    WordHeader header;
    FontId font;
};

struct TextRun {
    static constexpr char kLineBreak = '\0';
    /// What stands between words.
    static constexpr std::string_view kSeparators{" \t\0", 3};

    FontId font;
    std::string_view text;

    static TextRun Of(const CdRecord& record) {
        return {record.As<TextRunHeader>().font, formats::AsText(record.From(sizeof(TextRunHeader)))};
    }
};

struct TableBegin {
    ByteHeader header;
    Le<int16_t> leftMargin;
    Le<uint16_t> horizontalSpace;
    Le<int16_t> verticalSpace;
};

struct TableCell {
    ByteHeader header;
    uint8_t row = 0;
    uint8_t column = 0;
    Le<int16_t> leftEdge, rightEdge;
    Le<uint16_t> unused;
    uint8_t borders = 0;

    bool hasLeftBorder() const { return (borders & 0x03) != 0; }
    bool hasRightBorder() const { return (borders & 0x0C) != 0; }
    bool hasTopBorder() const { return (borders & 0x30) != 0; }
    bool hasBottomBorder() const { return (borders & 0xC0) != 0; }
};

struct BitmapHeader {
    LongHeader header;
    std::array<uint8_t, 16> unused{};
    Le<uint16_t> width, height, bitsPerPixel;
    std::array<uint8_t, 6> unusedToo{};
    Le<uint16_t> colourCount;  ///< 0: two colours, and no table of them.
    Le<uint16_t> patternCount;
};
static_assert(sizeof(BitmapHeader) == 38);

/// The coded rows follow it.
struct BitmapSegment {
    LongHeader header;
    std::array<uint8_t, 8> unused{};
    Le<uint16_t> rows;
    Le<uint16_t> codedLength;
};
static_assert(sizeof(BitmapSegment) == 18);

constexpr size_t kTiffDataOffset = 10;
constexpr size_t kCgmDataOffset = 18;

}  // namespace mailconv
