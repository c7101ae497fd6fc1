/*
 * Draws a keyword field as lines of text: a border, the choices with their markers, and a border
 * again. `Lay` first settles where the box starts and how wide it is, then lays each line through
 * the shared line writer. Meanwhile it changes the columns and the font in that writer's context,
 * and puts the saved ones back. A font code leads from the font in force to the next, so each step
 * relies on the font that the one before it left.
 */
#include "mailconv/layout/field_box.h"

#include <algorithm>

#include "mailconv/layout/text_run.h"

namespace mailconv {
namespace {

// "| [X] " before a choice and " |" after it.
constexpr int kBoxMargins = 8;
// As wide as a marker, so that the further lines of a choice align with its first.
constexpr std::string_view kNoMarker = "    ";

std::string_view Marker(bool radioStyle, bool selected) {
    if (radioStyle) return selected ? "(*) " : "( ) ";
    return selected ? "[X] " : "[ ] ";
}

class FieldBox {
public:
    FieldBox(LineWriter& lines, const KeywordField& field)
        : lines_(lines), context_(lines.context), line_(lines.line), field_(field), width_(FieldWidth(field)) {
        // The field's colour is that of the box; its attributes are those of the choices.
        fieldFont_.colour = field.font.colour;
        choiceFont_.colour = DefaultFont().colour;
    }

    void Lay() {
        BeginKeywordField();
        DrawBorder();
        for (const KeywordField::Choice& choice : field_.choices) LayChoice(choice);
        lines_.RequestNewLine();
        DrawBorder();
        EndKeywordField();
    }

private:
    void BeginKeywordField() {
        left_ = line_.holdsText() ? line_.column() : context_.columns.firstLine;
        if (!line_.holdsText()) lines_.RequestNewLine();
        // Text that has reached column 70 and a box of 20 columns pass an outer limit of 80 by 10,
        // so the box starts at column 60 instead, on a new line.
        if (const int excess = left_ + width_ - context_.frame.outerLimit; excess > 0) MakeRoom(excess);
        context_.columns.firstLine = context_.columns.otherLines = left_;
        context_.boxInProgress = true;
    }

    // Moves the box to the left, and narrows it when that is not enough.
    void MakeRoom(int excess) {
        const Frame& frame = context_.frame;
        // With a column offset of 2, a box of 100 columns at column 30 is 50 over a limit of 80.
        // It moves by 28 to column 2, and the other 22 come off its width, which leaves 78.
        const int shift = left_ - excess >= frame.leftColumn ? excess : std::max(left_ - frame.columnOffset, 0);
        if (shift > 0) lines_.RequestNewLine();
        left_ -= shift;
        width_ = std::max(width_ - (excess - shift), std::min(width_, kBoxMargins + 1));
    }

    void EndKeywordField() {
        context_.columns = savedColumns_;
        context_.boxInProgress = false;
    }

    void DrawBorder() {
        BoxLineStart();
        line_.Fill('-', width_ - 2);
        BoxLineEnd();
    }

    void LayChoice(const KeywordField::Choice& choice) {
        if (!choice.text.empty()) ++context_.runCount;
        StartChoiceLine(Marker(field_.radioStyle, choice.selected));
        LayTextRun(lines_, {choiceFont_, choice.text}, [this] {
            EndChoiceLine();
            StartChoiceLine(kNoMarker);
        });
        EndChoiceLine();
    }

    void StartChoiceLine(std::string_view marker) {
        lines_.RequestNewLine();
        BoxLineStart();
        line_.ChangeFont(fieldFont_, DefaultFont());
        line_.Print(" ");
        line_.Print(marker);
        line_.ChangeFont(DefaultFont(), choiceFont_);
        // `EndChoiceLine` changes back from the font noted here, so it must agree with the code
        // just written.
        context_.font = choiceFont_;
        context_.columns.lineStart = line_.column();
        // Leaves the last blank and the side of the box free.
        context_.columns.rightEdge = left_ + width_ - 2;
    }

    void EndChoiceLine() {
        line_.ChangeFont(context_.font, DefaultFont());
        line_.FillTo(left_ + width_ - 1);
        line_.ChangeFont(DefaultFont(), fieldFont_);
        BoxLineEnd();
    }

    void BoxLineStart() {
        if (context_.newLinePending) lines_.TakeNewLine();
        line_.ChangeFont(context_.font, fieldFont_);
        line_.Print("|");
    }

    void BoxLineEnd() {
        line_.Print("|");
        line_.ChangeFont(fieldFont_, savedFont_);
        context_.font = savedFont_;
        // `EndLine` justifies against this edge, so the page's own must be back before the line is
        // written.
        context_.columns.rightEdge = savedColumns_.rightEdge;
    }

    LineWriter& lines_;
    LineContext& context_;
    LineBuffer& line_;
    const KeywordField& field_;
    // Read before `Lay` changes the context. The initialisers from here on use `context_` and
    // `field_`, which must stay declared above them.
    const LineColumns savedColumns_ = context_.columns;
    const FontId savedFont_ = context_.font;
    FontId fieldFont_ = DefaultFont();
    FontId choiceFont_ = field_.font;
    int left_ = 0;
    int width_;
};

}  // namespace

int FieldWidth(const KeywordField& field) {
    size_t widest = 0;
    for (const KeywordField::Choice& choice : field.choices) widest = std::max(widest, choice.text.size());
    return static_cast<int>(widest) + kBoxMargins;
}

void LayKeywordField(LineWriter& lines, const KeywordField& field) { FieldBox(lines, field).Lay(); }

}  // namespace mailconv
