/*
 * Assembles the binary records of a mail body as byte strings, from single words up to whole
 * items, tables, fields and bitmaps. Every record goes through ByteRecord, WordRecord or
 * LongRecord, which put the kind and length in front and pad to an even size. Records that belong
 * together are linked by order or by an ID, so a definition is written before the paragraph that
 * names it. Stream adds the leading word that turns the records into a complete body.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

/// Builds mail bodies: each function gives records, and `+` joins them. It shares nothing with the library's reader.
namespace body {

using Records = std::string;

// Each value is cut to its low 8 bits. Words relies on this to write the low byte first: 300
// becomes 0x2C, 0x01.
inline std::string Bytes(std::initializer_list<int> values) { return {values.begin(), values.end()}; }
inline std::string Zeros(size_t count) { return std::string(count, '\0'); }

inline std::string Words(const std::vector<int>& values) {
    std::string bytes;
    for (const int value : values) bytes += Bytes({value, value >> 8});
    return bytes;
}

inline std::string Repeated(const std::string& text, size_t count) {
    std::string all;
    for (size_t i = 0; i < count; ++i) all += text;
    return all;
}

inline std::string Stream(const Records& records) { return Words({1}) + records; }
// The padding byte comes after the length has been worked out, so a record's length never includes
// it.
inline Records Padded(const std::string& record) { return record + Zeros(record.size() % 2); }

// The second byte tells the three forms apart: a length here, 0xFF in a word record and 0 in a
// long one. The rest can therefore have at most 252 bytes, since 253 + 2 would give 0xFF.
inline Records ByteRecord(int kind, const std::string& rest = "") {
    return Padded(Bytes({kind, static_cast<int>(rest.size()) + 2}) + rest);
}
inline Records WordRecord(int kind, const std::string& rest = "") {
    return Padded(Words({0xFF00 | kind, static_cast<int>(rest.size()) + 4}) + rest);
}
// The length is split into two words, low one first: a rest of 90,007 bytes gives 90,013, written
// as 0x5F9D and 1.
inline Records LongRecord(int kind, const std::string& rest = "") {
    const int length = static_cast<int>(rest.size()) + 6;
    return Padded(Words({kind, length, length >> 16}) + rest);
}

enum Attribute { kBold = 1, kStrikeThrough = 8, kSuperscript = 0x10, kSubscript = 0x20 };
enum Justify { kLeft, kRight, kFull, kCentred, kNoWrapping };

/// The position that is `columns` to the right of the page's margin.
constexpr int Margin(int columns) { return 1440 + 142 * columns; }

struct Format {
    int justify = kLeft;
    int lineSpacing = 0, before = 0, after = 0;
    int left = Margin(0), first = Margin(0);
    std::vector<int> tabs;
    int flags = 0;
};

inline Records Define(int id, Format f) {
    // The count is taken before the list is filled up to its fixed 20 entries, so the unused zeros
    // are not counted as tabs. More than 20 tabs would be cut while the count still included them.
    const int tabCount = static_cast<int>(f.tabs.size());
    f.tabs.resize(20);
    return WordRecord(0x82, Words({id, f.justify, f.lineSpacing, f.before, f.after, f.left, 0, f.first, tabCount}) +
                                Words(f.tabs) + Words({f.flags, 0, 0, 0}));
}

inline Records Start() { return ByteRecord(0x81); }
inline Records Paragraph(int id = 0) { return Start() + ByteRecord(0x83, Words({id})); }
// Puts the definition directly before the paragraph that uses it. ID 1 is redefined by each such
// call unless another is given.
inline Records Paragraph(const Format& format, int id = 1) { return Define(id, format) + Paragraph(id); }

inline Records RawText(const std::string& text, int attributes = 0, int colour = 0) {
    return WordRecord(0x85, Bytes({1, attributes, colour, 12}) + text);
}

/// A newline in `text` stands for a line break.
inline Records Text(std::string text, int attributes = 0, int colour = 0) {
    for (char& c : text) c = c == '\n' ? '\0' : c;
    return RawText(text, attributes, colour);
}

/// A plain paragraph.
inline Records Says(const std::string& text) { return Paragraph() + Text(text); }

// The name fills a field of 36 bytes and must not be longer, because the unsigned subtraction
// would wrap round.
inline Records Style(int id, const std::string& name) {
    return ByteRecord(0xA6, Words({0, 0, id}) + name + Zeros(36 - name.size()));
}

/// The title paragraph of an item.
inline Records Item(int id, const std::string& style, const std::string& label, const std::string& title) {
    return Style(id, style) + Paragraph(id) + Text(label) + Text(" " + title);
}
inline Records TextItem(const std::string& title) { return Item(91, "||TextItem", "New Text Item:", title); }
inline Records FaxItem(const std::string& title) { return Item(92, "||FaxItem", "New Fax Item:", title); }

inline Records Link() { return ByteRecord(0x8C); }

// The `selected` text has one character for each choice, and '0' means not chosen. All lengths
// come first, then the texts without separators: "Red|r" and "Green  " are stored as 5, 7 and
// twelve bytes of text. Nothing here makes the two counts agree, so a test can build a field that
// contradicts itself.
inline Records Field(const std::string& selected, const std::vector<std::string>& choices, int style = 0,
                     int attributes = 0, int colour = 0) {
    std::string lengths, texts;
    for (const std::string& choice : choices) {
        lengths += Words({static_cast<int>(choice.size())});
        texts += choice;
    }
    return WordRecord(0x8F, Bytes({1, attributes, colour, 12}) + Words({static_cast<int>(selected.size()), style}) +
                                selected + Words({static_cast<int>(choices.size())}) + lengths + texts);
}

inline Records Table(int left = Margin(0), int horizontal = 0, int vertical = 0) {
    return ByteRecord(0xA3, Words({left, horizontal, vertical, 0, 0, 0}));
}
// Row and column take a byte each. The cell runs from the page's margin to `columns` to the right
// of it.
inline Records Cell(int row, int column, int columns, int borders = 0xFF) {
    return ByteRecord(0xA4, Bytes({row, column}) + Words({Margin(0), Margin(columns), 0, borders, 0, 0, 0}));
}
inline Records TableEnd() { return ByteRecord(0xA5); }

inline Records Bitmap(int width, int height, int bits, int colours = 0, int patterns = 0) {
    return LongRecord(0x95, Zeros(16) + Words({width, height, bits, 0, 0, 0, colours, patterns}));
}
// The size of the codes is stored beside the row count, so it has to fit in a word.
inline Records Segment(int rows, const std::string& codes) {
    return LongRecord(0x96, Zeros(8) + Words({rows, static_cast<int>(codes.size())}) + codes);
}
inline Records Colours(const std::string& table) { return LongRecord(0x97, table); }
inline Records Patterns(const std::string& table) { return LongRecord(0x98, table); }
inline Records Tiff(const std::string& data) { return LongRecord(0x94, Zeros(4) + data); }
// The 14 bytes in front are not zero, so they would show if they were copied into the output along
// with the data.
inline Records Cgm(const std::string& data) { return WordRecord(0x93, std::string(14, '\x7F') + data); }

/// A whole two-colour bitmap of 8 by 1 pixels.
inline Records OneByteBitmap(int byte) { return Bitmap(8, 1, 1) + Segment(1, Bytes({1, byte})); }

}  // namespace body
