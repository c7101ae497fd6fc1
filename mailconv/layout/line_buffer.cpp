/*
 * Builds one output line and can pad it out to a right edge. Bytes and columns are counted apart,
 * because font codes take bytes but no column, and a "^" takes two bytes for one column.
 * Justification works out the missing blanks from the column reached, and inserts them at byte
 * positions behind the indent.
 */
#include "mailconv/layout/line_buffer.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace mailconv {
namespace {

// Where the gaps between the words of `line` begin. Nothing for a line without words.
std::optional<std::vector<size_t>> FindGaps(std::string_view line, size_t start) {
    // In "ab  cd e" the gaps begin at 2 and 6. Blanks before the first word or after the last are
    // not gaps, and a single word gives an empty list.
    std::optional<std::vector<size_t>> gaps;
    size_t gapStart = 0;
    bool inWord = false;
    for (size_t i = start; i < line.size();) {
        if (const size_t code = RecogniseFontCode(line.substr(i)); code != 0) {
            i += code;
            continue;
        }
        const bool blank = line[i] == ' ';
        if (blank && inWord) gapStart = i;
        if (!blank && !gaps) {
            gaps.emplace();
        } else if (!blank && !inWord) {
            gaps->push_back(gapStart);
        }
        inWord = !blank;
        ++i;
    }
    return gaps;
}

}  // namespace

void LineBuffer::Restart(int column) {
    bytes_.clear();
    column_ = column;
    textStart_ = 0;
    holdsText_ = false;
}

void LineBuffer::Indent(int column, FontId font) {
    if (column <= column_) return;
    ChangeFont(font, DefaultFont());
    FillTo(column);
    // Noted before the code for `font`, so that blanks that `JustifyLine` inserts here are still
    // in the default font.
    textStart_ = bytes_.size();
    ChangeFont(DefaultFont(), font);
    holdsText_ = false;
}

size_t LineBuffer::PrintedSize(std::string_view text) {
    return text.size() + std::count(text.begin(), text.end(), '^');
}

void LineBuffer::Print(std::string_view text) {
    for (const char c : text) {
        bytes_ += c;
        if (c == '^') bytes_ += c;
    }
    column_ += static_cast<int>(text.size());
    holdsText_ |= !text.empty();
}

void LineBuffer::Fill(char c, int count) {
    // `FillTo` asks for a negative count when the line is already past its column.
    if (count <= 0) return;
    bytes_.append(count, c);
    column_ += count;
    holdsText_ = true;
}

void LineBuffer::AppendCode(std::string_view code) {
    bytes_ += code;
    holdsText_ |= !code.empty();
}

void LineBuffer::RemoveTrailingBlanks() {
    for (; bytes_.ends_with(' '); --column_) bytes_.pop_back();
}

void LineBuffer::JustifyLine(Justification justification, int rightEdge) {
    const int missing = rightEdge - column_;
    if (missing <= 0 || justification == Justification::Left) return;
    const auto gaps = FindGaps(bytes_, textStart_);
    // `RemoveTrailingBlanks` may have made a line without words shorter than `textStart_`, and an
    // insertion there would be out of range.
    if (!gaps) return;

    const auto insertBlanks = [&](size_t position, int count) {
        bytes_.insert(position, count, ' ');
        column_ += count;
    };
    if (justification == Justification::Right) insertBlanks(textStart_, missing);
    if (justification == Justification::Centred) insertBlanks(textStart_, missing / 2);
    if (justification == Justification::Full) {
        // From the right, so that the gaps still to be widened stay where they were found.
        const int count = static_cast<int>(gaps->size());
        // With 7 columns missing, 3 gaps grow by 3, 2 and 2 from the left. Without gaps the loop
        // does not run, so nothing is divided by 0.
        for (int i = count - 1; i >= 0; --i) insertBlanks((*gaps)[i], missing / count + (i < missing % count ? 1 : 0));
    }
}

}  // namespace mailconv
