/*
 * Turns margins and tab positions in twips into columns of the page or of a cell. `ComputeColumns`
 * must have run for a definition before `NextTabColumn` is asked about it, since tab stops are
 * measured from the first line's column.
 */
#include "mailconv/layout/line_context.h"

#include <algorithm>
#include <cstdlib>

namespace mailconv {
namespace {

constexpr int kTwipsPerColumn = 142;

int MarginIn(const Frame& frame, int margin) { return frame.isCell ? std::max(margin, frame.baseMargin) : margin; }

// Brings indents that lie beyond the right edge back onto the page, and keeps what it can of their difference.
void RebaseIndents(LineColumns& columns, int base) {
    // With a right edge of 75, indents of 80 and 85 become 5 and 10.
    const int pages = std::min(columns.firstLine, columns.otherLines) / columns.rightEdge;
    columns.firstLine -= pages * columns.rightEdge;
    columns.otherLines -= pages * columns.rightEdge;
    if (std::max(columns.firstLine, columns.otherLines) < columns.rightEdge) return;

    const int widest = columns.rightEdge - base - 1;
    // With a base of 2 and an edge of 75, indents of 10 and 90 differ by 80, which the loop cuts
    // by 72 to 8. The lines then start at 2 and 10.
    int difference = std::abs(columns.firstLine - columns.otherLines);
    while (difference > widest) difference -= widest;
    const bool hanging = columns.otherLines > columns.firstLine;
    columns.firstLine = hanging ? base : base + difference;
    columns.otherLines = hanging ? base + difference : base;
}

}  // namespace

int Columns(int twips) {
    // 71 twips give 0 columns, 72 give 1, and 213, which is one and a half, give 1.
    const int columns = (std::abs(twips) + kTwipsPerColumn / 2 - 1) / kTwipsPerColumn;  // A half rounds towards 0.
    return twips < 0 ? -columns : columns;
}

void ComputeColumns(LineContext& context) {
    const Frame& frame = context.frame;
    LineColumns& columns = context.columns;
    const int firstLineMargin = MarginIn(frame, context.definition.firstLineMargin);
    const int leftMargin = MarginIn(frame, context.definition.leftMargin);

    columns.rightEdge = context.wraps() ? frame.wrapLimit : frame.outerLimit;
    columns.firstLine = std::max(ColumnsBetween(frame.baseMargin, firstLineMargin) + frame.columnOffset, 0);
    // Counted from the first line's column, so when that is held at 0 the other lines move with
    // it.
    columns.otherLines = std::max(ColumnsBetween(firstLineMargin, leftMargin) + columns.firstLine, 0);
    if (!frame.isCell) return RebaseIndents(columns, frame.columnOffset);

    // An indent that leaves no room in its cell is given up.
    for (int* start : {&columns.firstLine, &columns.otherLines}) {
        if (*start < frame.leftColumn || *start >= columns.rightEdge) *start = frame.columnOffset;
    }
}

int NextTabColumn(const LineContext& context, int column) {
    const int firstLineMargin = MarginIn(context.frame, context.definition.firstLineMargin);
    const int otherLines = context.columns.otherLines;
    // A hanging indent is a tab stop too.
    const bool beforeIndent = column < otherLines;
    for (const int position : context.definition.tabStops()) {
        const int stop = ColumnsBetween(firstLineMargin, position) + context.columns.firstLine;
        // The first stop in list order that lies beyond `column` is taken. With the other lines at
        // 10 and that stop at 15, a tab at 4 leads to 10.
        if (position > 0 && stop > column) return beforeIndent ? std::min(stop, otherLines) : stop;
    }
    // With no stop left, a tab still moves on by at least one column.
    return beforeIndent ? otherLines : column + 1;
}

}  // namespace mailconv
