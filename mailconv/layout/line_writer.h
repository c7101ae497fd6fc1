#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "mailconv/layout/line_buffer.h"
#include "mailconv/layout/line_context.h"

namespace mailconv {

/// Fills the lines of one frame and hands each one on when it ends.
class LineWriter {
public:
    /// Takes a finished line, which stands `count` times in a row. It may add to the line.
    using Sink = std::function<void(LineBuffer& line, int64_t count)>;

    /// Only a line that wrapped is stretched by full justification.
    enum class Ending { Wrapped, Last };

    LineWriter(const Frame& frame, FontId font, Sink sink);

    LineContext context;
    LineBuffer line;

    /// These append all or nothing, and say which.
    [[nodiscard]] bool AppendToLine(std::string_view text);
    [[nodiscard]] bool AppendCode(std::string_view code);
    [[nodiscard]] bool AdvanceToColumn(int target);

    /// These return how many characters they have dealt with. When a line is full they request a new one.
    size_t AppendWord(std::string_view word);
    size_t AppendBlanks(std::string_view blanks);

    /// Adds the spacing that is due before the next line.
    void RequestNewLine();
    /// Ends the line in hand, writes the blank lines that are owed, and starts the next line.
    void TakeNewLine();

    void EndLine(Ending ending, int64_t count = 1);
    void EndLineIfItHoldsText();

private:
    int room() const { return context.columns.rightEdge - line.column(); }
    bool pastLineStart() const { return line.column() > context.columns.lineStart; }
    size_t AppendWhatFits(std::string_view text);
    void WriteBlankLines(int64_t count);
    void StartLine();

    Sink sink_;
};

}  // namespace mailconv
