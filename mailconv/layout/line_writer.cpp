#include "mailconv/layout/line_writer.h"

#include <algorithm>
#include <utility>

#include "formats/text.h"

namespace mailconv {
namespace {

// A rule of dashes or the like, which may be cut anywhere.
bool IsAllPunctuation(std::string_view word) {
    return std::none_of(word.begin(), word.end(),
                        [](char c) { return formats::IsDigit(c) || formats::ToUpper(c) != formats::ToLower(c); });
}

}  // namespace

LineWriter::LineWriter(const Frame& frame, FontId font, Sink sink)
    : context{frame, font}, line(frame.leftColumn), sink_(std::move(sink)) {
    ComputeColumns(context);
}

bool LineWriter::AppendToLine(std::string_view text) {
    if (std::ssize(text) > room() || !line.HasRoomFor(LineBuffer::PrintedSize(text))) return false;
    line.Print(text);
    return true;
}

bool LineWriter::AppendCode(std::string_view code) {
    if (!code.empty() && !line.HasRoomFor(code.size())) return false;
    line.AppendCode(code);
    return true;
}

bool LineWriter::AdvanceToColumn(int target) {
    if (target > context.columns.rightEdge || !line.HasRoomFor(target - line.column())) return false;
    line.FillTo(target);
    return true;
}

size_t LineWriter::AppendWhatFits(std::string_view text) {
    const std::string_view piece = text.substr(0, std::max(room(), 0));
    return AppendToLine(piece) ? piece.size() : 0;
}

size_t LineWriter::AppendWord(std::string_view word) {
    if (AppendToLine(word)) return word.size();
    size_t taken = 0;
    if (!pastLineStart() && room() <= 0) {
        // The next line would have no more room than this one, so a character goes over the edge.
        line.Print(word.substr(0, ++taken));
    } else if (!pastLineStart() || (!context.wraps() && IsAllPunctuation(word))) {
        taken = AppendWhatFits(word);
    }
    if (taken < word.size()) RequestNewLine();
    return taken;
}

size_t LineWriter::AppendBlanks(std::string_view blanks) {
    if (AppendToLine(blanks)) return blanks.size();
    const bool dropped = context.wraps() || (!pastLineStart() && room() <= 0);
    const size_t taken = dropped ? blanks.size() : AppendWhatFits(blanks);
    RequestNewLine();
    return taken;
}

void LineWriter::RequestNewLine() {
    if (std::exchange(context.paragraphStartPending, false)) {
        context.pendingBlankLines += std::exchange(context.pendingSpacing, 0);
        context.firstLineIsNext = true;
    } else {
        context.pendingBlankLines += context.definition.lineSpacing;
    }
    context.newLinePending = true;
}

void LineWriter::TakeNewLine() {
    if (line.holdsText()) EndLine(Ending::Wrapped);
    // The first blank line may still carry the codes around an indent. The others are all alike.
    const int64_t blankLines = std::exchange(context.pendingBlankLines, 0);
    if (blankLines > 0) WriteBlankLines(1);
    if (blankLines > 1) WriteBlankLines(blankLines - 1);
    StartLine();
}

void LineWriter::WriteBlankLines(int64_t count) {
    if (context.frame.isCell) StartLine();
    EndLine(Ending::Wrapped, count);
}

void LineWriter::StartLine() {
    LineColumns& columns = context.columns;
    columns.lineStart = std::exchange(context.firstLineIsNext, false) ? columns.firstLine : columns.otherLines;
    line.Restart(context.frame.leftColumn);
    line.Indent(columns.lineStart, context.font);
    context.newLinePending = false;
}

void LineWriter::EndLine(Ending ending, int64_t count) {
    line.RemoveTrailingBlanks();
    const Justification justification = context.definition.justification;
    // A cell ends each of its lines as its turn in the row ends, so no cell line counts as wrapped.
    const bool mayStretch = ending == Ending::Wrapped && !context.boxInProgress && !context.frame.isCell;
    if (justification != Justification::Full || mayStretch) line.JustifyLine(justification, context.columns.rightEdge);
    sink_(line, count);
    line.Restart(context.frame.leftColumn);
}

void LineWriter::EndLineIfItHoldsText() {
    if (line.holdsText()) EndLine(Ending::Last);
}

}  // namespace mailconv
