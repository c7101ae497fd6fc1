#pragma once

#include <deque>
#include <optional>
#include <string>

#include "mailconv/base/block.h"
#include "mailconv/layout/text_flow.h"

namespace mailconv {

/// A cell of a table: its records, kept until the table ends, and then its place in the table.
class TableCellState {
public:
    explicit TableCellState(const TableCell& cell);

    void BufferCellRecord(const CdRecord& flowRecord, const ParagraphDefinitions& definitions);
    void AddCellPlaceholder(std::string_view text, const ParagraphDefinitions& definitions);

    /// The buffered record at `position`, which moves on to the next. Nothing at the end.
    std::optional<CdRecord> NextRecord(size_t& position) const;

    bool hasVisibleContent() const { return hasVisibleContent_; }
    /// Its longest word or widest field.
    int contentWidth() const { return contentWidth_; }

    const TableCell record;
    int leftColumn = 0;  ///< The first column inside its left border.
    int width = 0;       ///< Of its text, without the spacing on both sides.
    bool endsVisualRow = false;
    char leftBorder, rightBorder, topBorder, bottomBorder;

private:
    void NoteContent(int columns);

    GrowingBlock records_;  ///< Each is preceded by its signature and length.
    FontId font_ = DefaultFont();
    int contentWidth_ = 0;
    bool hasReference_ = false;
    bool hasVisibleContent_ = false;
};

/// Lays out a cell one line at a time, so that the cells of a row can take turns.
class CellLines {
public:
    CellLines(const TableCellState& cell, int spacing, FontId font, const ParagraphDefinitions& definitions);
    CellLines(const CellLines&) = delete;

    /// Appends the cell's part of the row's next line, its right border included. A finished cell gives blanks.
    void AppendNextLine(std::string& row);
    bool finished() const { return finished_; }

private:
    struct Line {
        std::string text;
        int64_t count;
    };

    void FinishCellLine(LineBuffer& line, int64_t count);

    const TableCellState& cell_;
    int borderColumn_;
    LineWriter lines_;
    TextFlow flow_;
    size_t position_ = 0;
    std::deque<Line> ready_;
    bool finished_ = false;
};

}  // namespace mailconv
