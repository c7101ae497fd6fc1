#pragma once

#include <span>

#include "mailconv/layout/table_cell.h"

/// Fits the cells of a table onto the page. Columns that do not fit beside each other go on in a further visual row.
namespace mailconv {

using Cells = std::span<const Held<TableCellState>>;

struct TableFit {
    bool wrapped;  ///< Rows had to wrap.
    int spacing;   ///< The horizontal spacing that the cells have room for.
};

/// Gives each cell its left column and width, and marks those that end a visual row.
TableFit FitTableColumns(Cells cells, int indent, int spacing);

/// Makes neighbours agree on the border between them. A table that wrapped gets all borders, or it could not be read.
void DrawTableBorders(Cells cells, bool wrapped);

}  // namespace mailconv
