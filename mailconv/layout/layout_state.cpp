/*
 * Routes the records of a body: text goes to the page's flow or, while a table is open, to its
 * current cell, and graphics go to the image export. Finished page lines come back through
 * `WriteLine` into the open item. The page, the table and the image export share one item list, so
 * what is waiting must be written before another of them starts. `EndLayout` must follow the last
 * record, since a table or a line may still be in hand.
 */
#include "mailconv/layout/layout_state.h"

namespace mailconv {

// The lambda holds `this`, so the object must stay where it was constructed.
LayoutState::LayoutState(VimItemList& items)
    : items_(items),
      lines_(Frame{}, DefaultFont(), [this](LineBuffer& line, int64_t count) { WriteLine(line, count); }),
      itemSwitch_(items, lines_),
      flow_(lines_, definitions_, &itemSwitch_),
      images_(items) {}

void LayoutState::WriteLine(LineBuffer& line, int64_t count) {
    // Added as a code, the line end takes no column. The same bytes are then written `count`
    // times, which serves a series of blank lines.
    line.AppendCode("\r\n");
    for (int64_t i = 0; i < count; ++i) items_.WriteItemText(line.bytes());
}

void LayoutState::DispatchCdRecord(const CdRecord& record) {
    if (inSkippedBlock_) {
        // A further begin record inside the block is not counted, so the first end record closes
        // it.
        inSkippedBlock_ = record.signature != Signature::SkippedBlockEnd;
        return;
    }
    switch (record.signature) {
        case Signature::ParagraphStart:
        case Signature::ParagraphReference:
        case Signature::TextRun:
        case Signature::KeywordField:
            return table_ ? table_->currentCell().BufferCellRecord(record, definitions_)
                          : flow_.ProcessFlowRecord(record);
        // Taken even while text is hidden, since later paragraphs may refer to it.
        case Signature::ParagraphDefinition: return definitions_.Add(record.As<ParagraphDefinition>());
        case Signature::StyleName: return itemSwitch_.AddStyle(record.As<StyleName>());
        case Signature::SkippedBlockBegin: inSkippedBlock_ = true; return;
        default:
            if (!lines_.context.hidden) DispatchVisibleRecord(record);
    }
}

void LayoutState::DispatchVisibleRecord(const CdRecord& record) {
    switch (record.signature) {
        case Signature::DocumentLink1:
        case Signature::DocumentLink2:
        case Signature::DocumentLink3:
        case Signature::DocumentLink4: return LayPlaceholder("(Document link not converted)");
        case Signature::TiffGraphic:
        case Signature::CgmGraphic: return ExportGraphic(record);
        case Signature::BitmapHeader: return itemSwitch_.inFaxItem() ? BeginFaxBitmap(record) : ExportGraphic(record);
        case Signature::BitmapSegment:
        case Signature::ColourTable:
        case Signature::PatternTable: return images_.ContinueBitmap(record);
        case Signature::TableBegin: return BeginTable(record);
        case Signature::TableCell:
            if (table_) table_->BeginCell(record.As<TableCell>());
            return;
        case Signature::TableEnd: return EndTable();
        default: return;
    }
}

void LayoutState::LayPlaceholder(std::string_view text) {
    if (table_) return table_->currentCell().AddCellPlaceholder(text, definitions_);
    flow_.LayRun({lines_.context.font, text});
}

void LayoutState::ExportGraphic(const CdRecord& record) {
    LayPlaceholder("(Embedded image moved to file: " + images_.ExportGraphic(record) + ")");
}

void LayoutState::BeginFaxBitmap(const CdRecord& record) {
    // `PrepareForFaxImage` may start an item, so earlier text must be written first.
    if (!itemSwitch_.textItemPending()) lines_.EndLineIfItHoldsText();
    itemSwitch_.PrepareForFaxImage();
    images_.BeginFaxBitmap(record);
}

void LayoutState::BeginTable(const CdRecord& record) {
    // A table that begins while another is open closes that one.
    EndTable();
    lines_.EndLineIfItHoldsText();
    table_.emplace(record.As<TableBegin>(), definitions_, items_);
}

void LayoutState::EndTable() {
    if (table_ && table_->hasVisibleContent()) {
        // Opens the item that the table goes into, so it must come before the layout. A table
        // without visible content opens none.
        itemSwitch_.PrepareForDrawing();
        table_->LayOutTable(lines_.context.font);
        // The page may have started a line before the table; the next text starts at the margin.
        lines_.line.Restart(0);
    }
    table_.reset();
}

void LayoutState::EndLayout() {
    images_.RequireNoOpenBitmap();
    EndTable();
    if (itemSwitch_.inRunningText()) {
        // The text ends in the default font. A line too full for the code is written out first,
        // and the emptied line then takes it.
        const std::string code = FontCodeIfChanged(lines_.context.font, DefaultFont());
        while (!lines_.AppendCode(code)) lines_.EndLine(LineWriter::Ending::Last);
    }
    lines_.EndLineIfItHoldsText();
}

}  // namespace mailconv
