/*
 * Keeps a cell's records while the table is read and lays them out once it has ended.
 * TableCellState stores the records and measures their content as they arrive, since the grid
 * needs the widths before any text can be placed. CellLines then replays them through a TextFlow,
 * and so must be made only after the cell has its final column, width and borders. It works on
 * demand, feeding in records only until the next line is ready.
 */
#include "mailconv/layout/table_cell.h"

#include <algorithm>

#include "mailconv/layout/field_box.h"
#include "mailconv/layout/text_run.h"

namespace mailconv {
namespace {

constexpr size_t kFirstRecordsSize = 64;

int LongestWord(std::string_view text) {
    size_t longest = 0;
    while (!text.empty()) {
        const size_t length = FirstWord(text).size();
        longest = std::max(longest, length);
        // A separator gives an empty word, so at least one character must go or the loop would not
        // end.
        text.remove_prefix(std::max<size_t>(length, 1));
    }
    return static_cast<int>(longest);
}

// With a left column of 5, a spacing of 1 and a width of 10, text starts at column 6 and its limit
// is 16, one past its last column. The right border then stands at column 17.
Frame FrameOf(const TableCellState& cell, int spacing) {
    const int textColumn = cell.leftColumn + spacing;
    return {.isCell = true,
            .leftColumn = cell.leftColumn,
            .columnOffset = textColumn,
            .baseMargin = cell.record.leftEdge,
            .wrapLimit = textColumn + cell.width,
            .outerLimit = textColumn + cell.width};
}

}  // namespace

// Width and borders start as the record states them. Fitting the table replaces the width and may
// change the borders.
TableCellState::TableCellState(const TableCell& cell)
    : record(cell),
      width(Columns(static_cast<uint16_t>(cell.rightEdge - cell.leftEdge))),
      leftBorder(cell.hasLeftBorder() ? '|' : ' '),
      rightBorder(cell.hasRightBorder() ? '|' : ' '),
      topBorder(cell.hasTopBorder() ? '-' : ' '),
      bottomBorder(cell.hasBottomBorder() ? '-' : ' '),
      records_(BlockType::CellRecords, kFirstRecordsSize) {}

void TableCellState::BufferCellRecord(const CdRecord& flowRecord, const ParagraphDefinitions& definitions) {
    // This length counts only the record's bytes, not the header added here, and NextRecord relies
    // on that. A record of 10 bytes takes up 16.
    records_.Append(formats::BytesOf(LongHeader{flowRecord.signature, static_cast<uint32_t>(flowRecord.bytes.size())}));
    records_.Append(flowRecord.bytes);

    if (flowRecord.signature == Signature::ParagraphReference) {
        // From here on text no longer makes the cell visible by itself; only a reference to a
        // visible definition does.
        hasReference_ = true;
        hasVisibleContent_ |= !definitions.Find(flowRecord.As<ParagraphReference>().id).hidden();
    } else if (flowRecord.signature == Signature::TextRun) {
        const TextRun run = TextRun::Of(flowRecord);
        // The latest font is kept for a placeholder that may follow.
        font_ = run.font;
        NoteContent(LongestWord(run.text));
    } else if (flowRecord.signature == Signature::KeywordField) {
        NoteContent(FieldWidth(KeywordField::Of(flowRecord)));
    }
}

void TableCellState::NoteContent(int columns) {
    contentWidth_ = std::max(contentWidth_, columns);
    // Before any reference the default definition holds, which is visible.
    hasVisibleContent_ |= columns > 0 && !hasReference_;
}

// Goes the same way as a run from the body, so the placeholder also counts towards the content
// width. The run's own header stays blank but for the font, the only field that is read back.
void TableCellState::AddCellPlaceholder(std::string_view text, const ParagraphDefinitions& definitions) {
    std::string run(formats::AsText(formats::BytesOf(TextRunHeader{.font = font_})));
    BufferCellRecord({Signature::TextRun, formats::TextBytes(run.append(text))}, definitions);
}

std::optional<CdRecord> TableCellState::NextRecord(size_t& position) const {
    // An exact match is enough, as `position` starts at 0 and moves by whole records.
    if (position == records_.bytes().size()) return std::nullopt;
    const auto header = formats::RecordAt<LongHeader>(records_.bytes(), position);
    const formats::ByteView bytes = records_.bytes().subspan(position + sizeof header, header.length);
    position += sizeof header + bytes.size();
    return CdRecord{header.signature, bytes};
}

// `flow_` refers to `lines_` and its context, so `lines_` must be declared before it.
CellLines::CellLines(const TableCellState& cell, int spacing, FontId font, const ParagraphDefinitions& definitions)
    : cell_(cell),
      borderColumn_(cell.leftColumn + 2 * spacing + cell.width),
      lines_(FrameOf(cell, spacing), font, [this](LineBuffer& line, int64_t count) { FinishCellLine(line, count); }),
      flow_(lines_, definitions, nullptr) {}

void CellLines::FinishCellLine(LineBuffer& line, int64_t count) {
    // The next cell's text follows on the same output line, so the font must not carry over into
    // it.
    line.ChangeFont(lines_.context.font, DefaultFont());
    line.FillTo(borderColumn_);
    line.Fill(cell_.rightBorder, 1);
    ready_.push_back({std::string(line.bytes()), count});
}

void CellLines::AppendNextLine(std::string& row) {
    // A record may complete no line or several. At the end of the records EndLine supplies the
    // last one, and on later calls an empty one, which is what pads a finished cell.
    while (ready_.empty()) {
        if (const auto record = cell_.NextRecord(position_)) {
            flow_.ProcessFlowRecord(*record);
        } else {
            lines_.EndLine(LineWriter::Ending::Last);
            finished_ = true;
        }
    }
    row += ready_.front().text;
    // An entry with a count of 3 serves three calls before it goes.
    if (--ready_.front().count == 0) ready_.pop_front();
}

}  // namespace mailconv
