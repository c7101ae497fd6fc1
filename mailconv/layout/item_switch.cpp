/*
 * Sorts the runs of a body into title paragraphs and page text. A reference to a known style
 * starts title mode, in which the first run that is not empty must match the item's label and the
 * second gives the title. A new text item is opened later, when visible text or a drawing needs
 * it, while a fax item is opened as soon as its title is known. A run must already be counted in
 * `runCount` when `TakeRun` gets it.
 */
#include "mailconv/layout/item_switch.h"

#include <algorithm>
#include <utility>

#include "mailconv/base/strings.h"

namespace mailconv {
namespace {

constexpr size_t kStyleSlots = 5;
constexpr size_t kFirstTitleSize = 81;

// The runs of a title paragraph.
constexpr int kLabelRun = 1;
constexpr int kTitleRun = 2;

}  // namespace

ItemSwitch::ItemSwitch(VimItemList& items, LineWriter& lines)
    : items_(items), lines_(lines), capturedTitle_(BlockType::CapturedTitle, kFirstTitleSize) {}

void ItemSwitch::AddStyle(const StyleName& style) {
    const auto kind = ItemKindOfStyle(style);
    // Every item names its style anew, which must not use up the slots.
    const bool known = std::any_of(styles_.begin(), styles_.end(), [&](const StyleSlot& slot) {
        return slot.definitionId == style.definitionId && slot.kind == kind;
    });
    // Styles that find the slots full are dropped, and a paragraph that refers to one stays
    // ordinary text.
    if (kind && !known && styles_.size() < kStyleSlots) styles_.push_back({style.definitionId, *kind});
}

void ItemSwitch::NoteReference(uint16_t definitionId) {
    for (const StyleSlot& slot : styles_) {
        if (slot.definitionId != definitionId) continue;
        titleMode_ = true;
        return SwitchTo(slot.kind);
    }
}

void ItemSwitch::NoteParagraphStart() {
    ReturnToText();
    titleMode_ = false;
}

void ItemSwitch::SwitchTo(VimItemKind kind) { previousKind_ = std::exchange(kind_, kind); }

void ItemSwitch::ReturnToText() {
    if (HoldsText(kind_)) return;
    SwitchTo(VimItemKind::TextItem);
    textItemPending_ = true;
    // Blank lines owed to the old item must not appear at the top of the new one.
    lines_.context.pendingBlankLines = 0;
}

void ItemSwitch::AbandonTitle() {
    titleMode_ = false;
    kind_ = previousKind_;
}

bool ItemSwitch::TakeRun(std::string_view text) {
    LineContext& context = lines_.context;
    if (titleMode_ && !text.empty()) {
        if (context.runCount == kLabelRun) CheckLabel(text);
        if (context.runCount == kTitleRun) CaptureTitle(text);
    }
    // `CheckLabel` may have ended title mode, and then this same run goes on as text.
    if (titleMode_) return true;

    ReturnToText();
    if (textItemPending_ && text.find_first_not_of(TextRun::kSeparators) == std::string_view::npos) {
        const auto lineBreaks = std::count(text.begin(), text.end(), TextRun::kLineBreak);
        // Two line breaks at a line spacing of 1 add 4 blank lines to those owed.
        context.pendingBlankLines += (context.definition.lineSpacing + 1) * lineBreaks;
        return true;
    }
    OpenPendingTextItem();
    return false;
}

void ItemSwitch::CheckLabel(std::string_view text) {
    if (CompareTextMax(TextsOf(kind_).label, text, text.size()) != 0) return AbandonTitle();
    // The title paragraph is not laid out, so the space before it is no longer owed.
    lines_.context.pendingSpacing -= lines_.context.definition.spacingBefore;
}

void ItemSwitch::CaptureTitle(std::string_view text) {
    // The line in hand belongs to the earlier item and must be written before a new one is opened.
    if (HoldsText(previousKind_) && !textItemPending_) lines_.EndLineIfItHoldsText();
    text.remove_prefix(SkipChar(text, ' ') - text.data());
    capturedTitle_.Clear();
    capturedTitle_.Append(formats::TextBytes(text));

    // A forwarded message, and the text that follows one, go on in the text item that is open.
    if (kind_ == VimItemKind::TextItem && previousKind_ != VimItemKind::ForwardItem) textItemPending_ = true;
    if (kind_ == VimItemKind::ForwardItem && !HoldsText(previousKind_)) textItemPending_ = true;
    if (kind_ == VimItemKind::FaxItem) items_.StartItem(capturedTitle(), kind_);
}

void ItemSwitch::OpenPendingTextItem() {
    if (!std::exchange(textItemPending_, false)) return;
    items_.StartItem(capturedTitle(), VimItemKind::TextItem);
    // Makes the item's first line start at the paragraph's first-line indent.
    lines_.context.paragraphStartPending = true;
}

void ItemSwitch::PrepareForDrawing() {
    // A title paragraph without text announces nothing. The old kind must be back before
    // `ReturnToText` runs, which would otherwise ask for a new text item after a reference to a
    // fax style.
    if (titleMode_ && lines_.context.runCount < kLabelRun) AbandonTitle();
    titleMode_ = false;
    ReturnToText();
    OpenPendingTextItem();
}

void ItemSwitch::PrepareForFaxImage() {
    // Without a title run no fax item was opened, and after one bitmap it is full. Another item's file is not ours.
    const bool titled = lines_.context.runCount >= kTitleRun;
    if (!titled || !items_.awaitsFaxImage()) items_.StartItem(titled ? capturedTitle() : "", VimItemKind::FaxItem);
}

}  // namespace mailconv
