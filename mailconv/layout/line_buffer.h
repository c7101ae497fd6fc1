#pragma once

#include <string>
#include <string_view>

#include "mailconv/records/cd_record.h"

namespace mailconv {

/// One line of characters and font codes, and the column that it has reached.
class LineBuffer {
public:
    explicit LineBuffer(int column) : column_(column) {}

    std::string_view bytes() const { return bytes_; }
    int column() const { return column_; }
    /// Whether `count` more bytes of the body's text or codes may go in. Borders and padding always may.
    bool HasRoomFor(size_t count) const { return bytes_.size() + count <= kCapacity; }

    /// An indent does not count as text.
    bool holdsText() const { return holdsText_; }
    void MarkAsHoldingText() { holdsText_ = true; }

    void Restart(int column);
    /// Goes on to `column` with blanks in the default font, and then returns to `font`.
    void Indent(int column, FontId font);

    /// The bytes that `Print` makes of `text`: it doubles each "^", since a single one starts a code.
    static size_t PrintedSize(std::string_view text);
    void Print(std::string_view text);
    void Fill(char c, int count);
    void FillTo(int column) { Fill(' ', column - column_); }
    /// Appends what takes no room on the page.
    void AppendCode(std::string_view code);
    void ChangeFont(FontId from, FontId to) { AppendCode(FontCodeIfChanged(from, to)); }

    void RemoveTrailingBlanks();
    void JustifyLine(Justification justification, int rightEdge);

private:
    static constexpr size_t kCapacity = 481;

    std::string bytes_;
    int column_;
    size_t textStart_ = 0;  ///< After the indent.
    bool holdsText_ = false;
};

}  // namespace mailconv
