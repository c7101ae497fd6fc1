#include "mailconv/layout/text_run.h"

#include <algorithm>
#include <string>

namespace mailconv {
namespace {

// The attributes that have no font code are spelt out around the text.
struct AttributeMarker {
    std::string prefix;
    std::string suffix;

    explicit AttributeMarker(FontId font) {
        if (font.Has(FontId::kStrikeThrough)) Add("(StrikeThrough: ");
        if (font.Has(FontId::kSuperscript)) {
            Add("(SuperScript: ");
        } else if (font.Has(FontId::kSubscript)) {
            Add("(SubScript: ");
        }
    }

    void Add(std::string_view opening) {
        prefix += opening;
        suffix += ')';
    }
};

// A line break, a tab, a stretch of blanks or a word.
std::string_view FirstToken(std::string_view text) {
    if (text[0] == ' ') return text.substr(0, text.find_first_not_of(' '));
    const std::string_view word = FirstWord(text);
    return word.empty() ? text.substr(0, 1) : word;
}

// Returns how much of the token it has dealt with.
size_t LayToken(LineWriter& lines, std::string_view token) {
    switch (token[0]) {
        case TextRun::kLineBreak:
            if (!lines.line.holdsText()) ++lines.context.pendingBlankLines;
            lines.RequestNewLine();
            lines.line.MarkAsHoldingText();
            return 1;
        case '\t':
            if (!lines.AdvanceToColumn(NextTabColumn(lines.context, lines.line.column()))) lines.RequestNewLine();
            return 1;
        case ' ': return lines.AppendBlanks(token);
        default: return lines.AppendWord(token);
    }
}

// Returns whether the text ends in blanks that were dropped at the end of a line.
bool LayCharacters(LineWriter& lines, std::string_view text, const std::function<void()>& takeNewLine) {
    bool endsInBlanks = false;
    while (!text.empty()) {
        std::string_view token = FirstToken(text);
        text.remove_prefix(token.size());
        endsInBlanks = token[0] == ' ';
        while (!token.empty()) {
            if (lines.context.newLinePending) takeNewLine();
            token.remove_prefix(LayToken(lines, token));
        }
    }
    return endsInBlanks && lines.context.newLinePending;
}

}  // namespace

std::string_view FirstWord(std::string_view text) {
    const auto endsWord = [](char c) { return c == ' ' || c == '\t' || c == TextRun::kLineBreak; };
    return {text.begin(), std::find_if(text.begin(), text.end(), endsWord)};
}

bool LayTextRun(LineWriter& lines, const TextRun& run, const std::function<void()>& takeNewLine) {
    LineContext& context = lines.context;
    const auto startNewLine = [&] {
        lines.RequestNewLine();
        takeNewLine();
    };
    if (context.newLinePending) takeNewLine();
    if (context.paragraphStartPending) startNewLine();
    while (!lines.AppendCode(FontCodeIfChanged(context.font, run.font))) startNewLine();
    context.font = run.font;
    context.paragraphHasNoText = false;

    const AttributeMarker marker(run.font);
    LayCharacters(lines, marker.prefix, takeNewLine);
    const bool endsInDroppedBlanks = LayCharacters(lines, run.text, takeNewLine);
    return LayCharacters(lines, marker.suffix, takeNewLine) || (marker.suffix.empty() && endsInDroppedBlanks);
}

void LayTextRun(LineWriter& lines, const TextRun& run) {
    // Blanks dropped at the end of a run leave the line open: what follows decides how it ends.
    const bool keepLineOpen = LayTextRun(lines, run, [&] { lines.TakeNewLine(); });
    if (lines.context.newLinePending && !keepLineOpen) lines.TakeNewLine();
}

}  // namespace mailconv
