#include "mailconv/layout/table_grid.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace mailconv {
namespace {

constexpr int kLeastIndent = 2;
constexpr int kWidestFirstBox = 78;
constexpr int kWidestOtherBox = 76;
constexpr int kContinuationColumn = 5;
// Leaves text at least two columns in every box that is cut to the page.
constexpr int kSpacingThatLeavesRoom = 36;

struct Column {
    int leftColumn = 0;
    int width = 0;
    bool startsVisualRow = false;
};
using ColumnMap = std::map<uint8_t, Column>;

// A column is as wide as its cell in the top row, or the first cell it has, and widens for the content of any cell.
ColumnMap MeasureColumns(Cells cells) {
    ColumnMap columns;
    for (const auto& cell : cells) {
        if (cell->record.row == 0) columns.try_emplace(cell->record.column, Column{.width = cell->width});
    }
    for (const auto& cell : cells) {
        Column& column = columns.try_emplace(cell->record.column, Column{.width = cell->width}).first->second;
        column.width = std::max(column.width, cell->contentWidth());
    }
    return columns;
}

int IndentThatFits(int indent, int tableWidth) {
    const int excess = indent + tableWidth - kPageColumns;
    if (excess <= 0) return indent;
    return excess <= indent ? indent - excess : std::min(indent, kLeastIndent);
}

// A box is a column with its spacing and both borders. Neighbours share a border. Returns whether rows wrap, or
// nothing when a box cut to the page would keep no column for its text.
std::optional<bool> PlaceColumns(ColumnMap& columns, int indent, int spacing) {
    const int margins = 2 * spacing + 2;
    int tableWidth = 1;
    for (const auto& [number, column] : columns) tableWidth += column.width + margins - 1;
    indent = IndentThatFits(indent, tableWidth);
    const bool fits = indent + tableWidth <= kPageColumns;

    bool wrapped = false;
    int position = indent + 1;
    int widestBox = kWidestFirstBox;
    for (auto& [number, column] : columns) {
        if (!fits) {
            const int widest = std::exchange(widestBox, kWidestOtherBox) - margins;
            if (column.width > widest && widest < 1) return std::nullopt;
            column.width = std::min(column.width, widest);
        }
        const int advance = column.width + margins - 1;
        if (position + advance > kPageColumns) {
            column.startsVisualRow = wrapped = true;
            position = kContinuationColumn;
        }
        column.leftColumn = position;
        position += advance;
    }
    return wrapped;
}

// In a ragged table the next cell need not be the one to the right.
bool StandsBeside(const TableCell& left, const TableCell& right, const ColumnMap& columns) {
    const auto next = columns.upper_bound(left.column);
    return left.row == right.row && next != columns.end() && next->first == right.column &&
           !next->second.startsVisualRow;
}

}  // namespace

TableFit FitTableColumns(Cells cells, int indent, int spacing) {
    const ColumnMap measured = MeasureColumns(cells);
    ColumnMap columns = measured;
    std::optional<bool> wrapped = PlaceColumns(columns, indent, spacing);
    if (!wrapped) {
        // Wide spacing gives way only where it would squeeze the text out of a box.
        spacing = kSpacingThatLeavesRoom;
        columns = measured;
        wrapped = PlaceColumns(columns, indent, spacing);
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        TableCellState& cell = *cells[i];
        const Column& column = columns[cell.record.column];
        cell.leftColumn = column.leftColumn;
        cell.width = column.width;
        cell.endsVisualRow = i + 1 == cells.size() || !StandsBeside(cell.record, cells[i + 1]->record, columns);
    }
    return {.wrapped = wrapped.value(), .spacing = spacing};
}

void DrawTableBorders(Cells cells, bool wrapped) {
    std::map<std::pair<int, int>, TableCellState*> byPlace;
    for (const auto& cell : cells) byPlace.try_emplace({cell->record.row, cell->record.column}, &*cell);

    for (size_t i = 0; i < cells.size(); ++i) {
        TableCellState& cell = *cells[i];
        if (wrapped) {
            cell.leftBorder = cell.rightBorder = '|';
            cell.topBorder = cell.bottomBorder = '-';
            continue;
        }
        if (!cell.endsVisualRow && (cell.record.hasRightBorder() || cells[i + 1]->record.hasLeftBorder())) {
            cell.rightBorder = cells[i + 1]->leftBorder = '|';
        }
        const auto below = byPlace.find({cell.record.row + 1, cell.record.column});
        if (below != byPlace.end() && (cell.record.hasBottomBorder() || below->second->record.hasTopBorder())) {
            cell.bottomBorder = below->second->topBorder = '-';
        }
    }
}

}  // namespace mailconv
