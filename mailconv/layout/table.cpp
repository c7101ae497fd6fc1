/*
 * Turns the buffered cells of one table into lines of plain text. LayOutTable drives everything:
 * FitTableColumns first settles columns, spacing and visual rows, then DrawTableBorders settles
 * the border characters, and the Write methods only read the results. Each output line is built
 * across all cells of a visual row and leaves through WriteLine, which puts a pending font code
 * before the first one.
 */
#include "mailconv/layout/table.h"

#include <algorithm>
#include <bitset>
#include <deque>
#include <utility>

namespace mailconv {
namespace {

// `leftColumn` must be at least 1, which holds once the columns are fitted. A value of 5 gives
// four blanks and then the border.
std::string StartCellLine(const TableCellState& cell, char border) {
    return std::string(cell.leftColumn - 1, ' ') + border;
}

}  // namespace

TableState::TableState(const TableBegin& begin, const ParagraphDefinitions& definitions, VimItemList& items)
    : definitions_(definitions),
      items_(items),
      indent_(std::max(ColumnsBetween(kPageMargin, begin.leftMargin) + Frame{}.columnOffset, 0)),
      horizontalSpacing_(std::max(Columns(begin.horizontalSpace), 1)),
      verticalSpacing_(std::max(Columns(begin.verticalSpace), 1)) {}

TableCellState& TableState::currentCell() const {
    if (cells_.empty()) Fail(Status::BadRecord);
    return *cells_.back();
}

bool TableState::hasVisibleContent() const {
    return std::any_of(cells_.begin(), cells_.end(), [](const auto& cell) { return cell->hasVisibleContent(); });
}

void TableState::LayOutTable(FontId font) {
    const auto [wrapped, spacing] = FitTableColumns(cells_, indent_, horizontalSpacing_);
    horizontalSpacing_ = spacing;
    DrawTableBorders(cells_, wrapped);
    // One bit for each value that the one-byte row number can take. A row without visible content
    // is skipped whole, with all the visual rows it wrapped into.
    std::bitset<256> visibleRows;
    for (const auto& cell : cells_) {
        if (cell->hasVisibleContent()) visibleRows.set(cell->record.row);
        lastColumn_ = std::max(lastColumn_, cell->record.column);
    }

    // Must be set before the first WriteLine, which sends it and clears it.
    pendingCode_ = FontCodeIfChanged(font, DefaultFont());
    const std::vector<Cells> rows = VisualRows();
    // Where no row wraps, the bottom line of one row is also the top line of the next.
    if (!wrapped) WriteBorderLine(rows.front(), Side::Top);
    for (const Cells row : rows) {
        if (!visibleRows[row.front()->record.row]) continue;
        if (wrapped) WriteBorderLine(row, Side::Top);
        WriteSpacingLines(row);
        WriteTextLines(row, font);
        WriteSpacingLines(row);
        WriteBorderLine(row, Side::Bottom);
    }
}

// FitTableColumns marks the last cell of the table, so no cells are left over after the loop. With
// marks on cells 2 and 4 of five, the rows are cells 0 to 2 and 3 to 4.
std::vector<Cells> TableState::VisualRows() const {
    std::vector<Cells> rows;
    for (size_t start = 0, i = 0; i < cells_.size(); ++i) {
        if (!cells_[i]->endsVisualRow) continue;
        rows.push_back(Cells(cells_).subspan(start, i + 1 - start));
        start = i + 1;
    }
    return rows;
}

void TableState::WriteBorderLine(Cells row, Side side) {
    constexpr char kContinued = '>';
    const TableCellState& first = *row.front();
    std::string line = StartCellLine(first, first.record.column > 0 ? kContinued : first.leftBorder);
    for (const auto& cell : row) {
        const char fill = side == Side::Top ? cell->topBorder : cell->bottomBorder;
        line.append(InnerWidth(*cell), fill);
        // Compared with the last column of the whole table, not of this row. If that is 3 and a
        // row wraps after column 1, its first part ends in '>' and the second, which starts at
        // column 2, begins with '>'.
        if (cell->record.column == lastColumn_) {
            line += cell->rightBorder;
        } else if (cell->endsVisualRow) {
            line += kContinued;
        } else {
            line += fill == ' ' ? ' ' : '+';
        }
    }
    WriteLine(line);
}

void TableState::WriteSpacingLines(Cells row) {
    std::string line = StartCellLine(*row.front(), row.front()->leftBorder);
    // `append` returns the line itself, so the border lands after the blanks. A width of 10 with a
    // spacing of 1 gives 12 blanks.
    for (const auto& cell : row) line.append(InnerWidth(*cell), ' ') += cell->rightBorder;
    for (int i = 0; i < verticalSpacing_; ++i) WriteLine(line);
}

// The cells advance in step, one output line at a time, until the longest is done; shorter ones
// supply blanks. An empty cell still yields one line.
void TableState::WriteTextLines(Cells row, FontId font) {
    // A deque, because CellLines can be neither copied nor moved: its line sink holds `this`.
    std::deque<CellLines> cells;
    for (const auto& cell : row) cells.emplace_back(*cell, horizontalSpacing_, font, definitions_);
    while (!std::all_of(cells.begin(), cells.end(), [](const CellLines& cell) { return cell.finished(); })) {
        std::string line = StartCellLine(*row.front(), row.front()->leftBorder);
        for (CellLines& cell : cells) cell.AppendNextLine(line);
        WriteLine(line);
    }
}

void TableState::WriteLine(const std::string& line) {
    items_.WriteItemText(std::exchange(pendingCode_, {}) + line + "\r\n");
}

}  // namespace mailconv
