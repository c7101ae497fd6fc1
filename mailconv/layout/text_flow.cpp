#include "mailconv/layout/text_flow.h"

#include "mailconv/layout/field_box.h"
#include "mailconv/layout/text_run.h"

namespace mailconv {

void TextFlow::ProcessFlowRecord(const CdRecord& record) {
    // Only a reference to a visible definition ends a hidden paragraph.
    if (context_.hidden && record.signature != Signature::ParagraphReference) return;
    switch (record.signature) {
        case Signature::ParagraphStart: return StartParagraph();
        case Signature::ParagraphReference: return ApplyParagraphReference(record.As<ParagraphReference>().id);
        case Signature::TextRun: return LayRun(TextRun::Of(record));
        case Signature::KeywordField: return LayField(record);
        default: Fail(Status::BadRecord);
    }
}

void TextFlow::StartParagraph() {
    const bool afterTitle = items_ != nullptr && items_->inTitle();
    if (items_ == nullptr || !items_->textItemPending()) lines_.EndLineIfItHoldsText();
    if (items_ != nullptr) items_->NoteParagraphStart();

    const ParagraphDefinition& definition = context_.definition;
    if (!afterTitle) {
        if (context_.paragraphHasNoText) ++context_.pendingBlankLines;
        context_.pendingSpacing += definition.lineSpacing + definition.spacingAfter;
    }
    // The new paragraph keeps the definition, unless a reference follows.
    context_.pendingSpacing += definition.spacingBefore;
    context_.runCount = 0;
    context_.paragraphStartPending = true;
    context_.paragraphHasNoText = true;
}

void TextFlow::ApplyParagraphReference(uint16_t id) {
    if (context_.runCount != 0) return;
    const ParagraphDefinition definition = definitions_.Find(id);
    if (items_ != nullptr) items_->NoteReference(id);
    context_.hidden = definition.hidden();
    if (!context_.hidden) context_.pendingSpacing += definition.spacingBefore - context_.definition.spacingBefore;
    context_.definition = definition;
    ComputeColumns(context_);
}

void TextFlow::LayRun(const TextRun& run) {
    if (!run.text.empty()) ++context_.runCount;
    // A line left open by the run before ends in the item that it belongs to, even when this run is a title.
    if (context_.newLinePending) lines_.TakeNewLine();
    if (items_ == nullptr || !items_->TakeRun(run.text)) LayTextRun(lines_, run);
}

void TextFlow::LayField(const CdRecord& record) {
    const KeywordField field = KeywordField::Of(record);
    if (field.choices.empty()) return;
    if (items_ != nullptr) items_->PrepareForDrawing();
    LayKeywordField(lines_, field);
}

}  // namespace mailconv
