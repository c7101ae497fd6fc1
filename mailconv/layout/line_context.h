#pragma once

#include <cstdint>

#include "mailconv/records/cd_record.h"

/// Columns count from 0. A right edge is the first column that text must leave free.
namespace mailconv {

constexpr int kPageColumns = 80;

/// The nearest whole number of columns.
int Columns(int twips);
/// The same for the distance from one position to another, which is a signed 16-bit number.
inline int ColumnsBetween(int from, int to) { return Columns(static_cast<int16_t>(to - from)); }

/// The room that text flows in: the page, as it is constructed, or a table cell.
struct Frame {
    bool isCell = false;
    int leftColumn = 0;
    int columnOffset = 2;          ///< Where a line starts that is not indented.
    int baseMargin = kPageMargin;  ///< The margin of such a line.
    int wrapLimit = 75;
    int outerLimit = kPageColumns;  ///< For text that is not wrapped, and for boxes.
};

/// Where the lines of a paragraph start and end.
struct LineColumns {
    int firstLine = 0;
    int otherLines = 0;
    int lineStart = 0;  ///< Of the line in hand.
    int rightEdge = 0;
};

/// How far the text in one frame has got.
struct LineContext {
    Frame frame;
    FontId font = DefaultFont();
    ParagraphDefinition definition;
    LineColumns columns;

    bool paragraphStartPending = true;
    bool paragraphHasNoText = false;
    bool hidden = false;
    bool boxInProgress = false;
    bool newLinePending = false;
    bool firstLineIsNext = true;

    /// Lines are owed until text follows them, so those at the end of a body or cell are never written.
    int64_t pendingSpacing = 0;
    int64_t pendingBlankLines = 0;
    int runCount = 0;  ///< The runs of this paragraph that are not empty.

    bool wraps() const { return definition.justification != Justification::NoWrapping; }
};

/// Sets the context's columns from its definition.
void ComputeColumns(LineContext& context);

/// Where a tab at `column` leads.
int NextTabColumn(const LineContext& context, int column);

}  // namespace mailconv
