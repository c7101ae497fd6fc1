#pragma once

#include "mailconv/layout/definitions.h"
#include "mailconv/layout/item_switch.h"
#include "mailconv/layout/line_writer.h"

namespace mailconv {

/// Lays out the paragraphs of one frame.
class TextFlow {
public:
    /// `items` is null in a table cell, where no item begins.
    TextFlow(LineWriter& lines, const ParagraphDefinitions& definitions, ItemSwitch* items)
        : lines_(lines), context_(lines.context), definitions_(definitions), items_(items) {}

    /// Takes a paragraph's start or reference, a text run or a keyword field.
    void ProcessFlowRecord(const CdRecord& record);
    void LayRun(const TextRun& run);

private:
    void StartParagraph();
    void ApplyParagraphReference(uint16_t id);
    void LayField(const CdRecord& record);

    LineWriter& lines_;
    LineContext& context_;
    const ParagraphDefinitions& definitions_;
    ItemSwitch* items_;
};

}  // namespace mailconv
