/*
 * Implements string routines that treat a view as ending at its first NUL. The plain forms call
 * the counted ones with no limit, and writing goes through CopyTextMax, which cuts the text to
 * fit. The tokenizer works on a raw pointer instead and needs text that really is terminated.
 */
#include "mailconv/base/strings.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace mailconv {
namespace {

constexpr size_t kAll = std::string_view::npos;

std::string_view Terminated(std::string_view text) { return text.substr(0, text.find('\0')); }
std::string_view TextIn(std::span<const char> buffer) { return Terminated({buffer.data(), buffer.size()}); }

// The count is applied before the search for a NUL. Bytes are compared as unsigned, so those from
// 0x80 up sort after ASCII. "abc" against "abe" gives -2, and "ab" against "abc" gives -1.
int Compare(std::string_view a, std::string_view b, size_t count, char (*fold)(char)) {
    a = Terminated(a.substr(0, count));
    b = Terminated(b.substr(0, count));
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const int difference = static_cast<uint8_t>(fold(a[i])) - static_cast<uint8_t>(fold(b[i]));
        if (difference != 0) return difference;
    }
    return a.size() == b.size() ? 0 : a.size() > b.size() ? 1 : -1;
}

char Unchanged(char c) { return c; }

}  // namespace

size_t TextLength(std::string_view text) { return Terminated(text).size(); }

char* CopyText(std::span<char> target, std::string_view text) { return CopyTextMax(target, text, kAll); }

char* CopyTextMax(std::span<char> target, std::string_view text, size_t count) {
    // An empty target would make `size() - 1` wrap around and lift the limit.
    const size_t length = std::min({TextLength(text), count, target.size() - 1});
    MoveBytes(target, text.substr(0, length));
    target[length] = '\0';
    return target.data();
}

char* AppendText(std::span<char> target, std::string_view text) { return AppendTextMax(target, text, kAll); }

// `total` includes what is already there: "abc" in 10 bytes with "defg" and a total of 5 becomes
// "abcde". A target without a terminator counts as full and is left alone.
char* AppendTextMax(std::span<char> target, std::string_view text, size_t total) {
    const size_t length = TextIn(target).size();
    if (length < std::min(total, target.size())) CopyTextMax(target.subspan(length), text, total - length);
    return target.data();
}

void MoveBytes(std::span<char> target, std::span<const char> source) {
    std::char_traits<char>::move(target.data(), source.data(), std::min(target.size(), source.size()));
}

int CompareText(std::string_view a, std::string_view b) { return CompareTextMax(a, b, kAll); }
int CompareTextMax(std::string_view a, std::string_view b, size_t count) { return Compare(a, b, count, Unchanged); }
int CompareNoCase(std::string_view a, std::string_view b) { return CompareNoCaseMax(a, b, kAll); }
int CompareNoCaseMax(std::string_view a, std::string_view b, size_t count) { return Compare(a, b, count, ToLower); }

// The terminator is not part of the searched text, so looking for NUL gives null. NextToken relies
// on this to stop at the end.
const char* FindChar(std::string_view text, char wanted) {
    const size_t position = Terminated(text).find(wanted);
    return position == kAll ? nullptr : text.data() + position;
}

const char* FindText(std::string_view text, std::string_view wanted) {
    const size_t position = Terminated(text).find(Terminated(wanted));
    return position == kAll ? nullptr : text.data() + position;
}

const char* SkipChar(std::string_view text, char skipped) {
    text = Terminated(text);
    return text.data() + std::min(text.find_first_not_of(skipped), text.size());
}

// Works in place, which is possible because the write position never passes the read position. A
// gap is written only in front of the next visible character, so blanks at either end vanish: "  a
// \t b " becomes "a b" and returns 3.
size_t CollapseBlanks(std::span<char> text) {
    size_t length = 0;
    bool inGap = false;
    for (const char c : TextIn(text)) {
        const bool blank = static_cast<uint8_t>(c) <= ' ';
        if (!blank && inGap && length != 0) text[length++] = ' ';
        if (!blank) text[length++] = c;
        inGap = blank;
    }
    if (length < text.size()) text[length] = '\0';
    return length;
}

char* UnsignedToText(uint16_t value, std::span<char> target) {
    CopyText(target, std::to_string(value));
    return target.data() + TextIn(target).size();
}

// The value is built unsigned, so too many digits wrap instead of overflowing, and -2147483648
// comes out right. Text without digits gives 0.
int32_t TextToLong(std::string_view text, const char** end) {
    text.remove_prefix(std::min(text.find_first_not_of(" \n\t"), text.size()));
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    uint32_t value = 0;
    for (; !text.empty() && formats::IsDigit(text[0]); text.remove_prefix(1)) value = value * 10 + (text[0] - '0');
    if (end != nullptr) *end = text.data();
    return static_cast<int32_t>(negative ? 0 - value : value);
}

// Runs of tabs count as one delimiter, but other delimiters do not: with ",", "a,,b" gives "a", an
// empty token and "b". Null comes only at the terminator, so test the pointer and not the length.
char* NextToken(char*& cursor, std::string_view delimiters, size_t& length, bool cut) {
    const auto isDelimiter = [&](char c) { return FindChar(delimiters, c) != nullptr; };
    if (isDelimiter('\t')) cursor += std::strspn(cursor, "\t");
    length = 0;
    if (*cursor == '\0') return nullptr;

    char* token = cursor;
    while (token[length] != '\0' && !isDelimiter(token[length])) ++length;
    cursor += length;
    // Tabs in front of another delimiter belong to it: with tab and comma as delimiters, "a\t,b"
    // moves the cursor straight to "b".
    cursor += std::strspn(cursor, "\t");
    if (isDelimiter(*cursor)) ++cursor;
    // The cut has to wait until the cursor has moved on, because it overwrites the delimiter that
    // was just examined.
    if (cut) token[length] = '\0';
    return token;
}

char* CutNextToken(char*& cursor, std::string_view delimiters) {
    size_t length = 0;
    return NextToken(cursor, delimiters, length, true);
}

char* MeasureNextToken(char*& cursor, std::string_view delimiters, size_t& length) {
    return NextToken(cursor, delimiters, length, false);
}

}  // namespace mailconv
