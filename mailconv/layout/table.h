#pragma once

#include <string>
#include <vector>

#include "mailconv/items/item_list.h"
#include "mailconv/layout/table_grid.h"

namespace mailconv {

/// A table. Its cells stand side by side, so nothing of it can be written before its end.
class TableState {
public:
    TableState(const TableBegin& begin, const ParagraphDefinitions& definitions, VimItemList& items);

    void BeginCell(const TableCell& cell) { cells_.emplace_back(BlockType::TableCell, cell); }
    /// Fails before the first cell.
    TableCellState& currentCell() const;
    bool hasVisibleContent() const;

    /// Writes a table that has visible content. `font` is that of the text before it.
    void LayOutTable(FontId font);

private:
    enum class Side { Top, Bottom };

    std::vector<Cells> VisualRows() const;
    void WriteBorderLine(Cells row, Side side);
    void WriteSpacingLines(Cells row);
    void WriteTextLines(Cells row, FontId font);
    void WriteLine(const std::string& line);
    int InnerWidth(const TableCellState& cell) const { return 2 * horizontalSpacing_ + cell.width; }

    const ParagraphDefinitions& definitions_;
    VimItemList& items_;
    int indent_;
    int horizontalSpacing_;
    int verticalSpacing_;
    std::vector<Held<TableCellState>> cells_;
    uint8_t lastColumn_ = 0;
    std::string pendingCode_;  ///< Returns to the default font before the first line.
};

}  // namespace mailconv
