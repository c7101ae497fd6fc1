#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "mailconv/base/block.h"
#include "mailconv/items/item_list.h"
#include "mailconv/layout/line_writer.h"

namespace mailconv {

/// Follows the title paragraphs of a body, and opens the items that they announce.
class ItemSwitch {
public:
    /// `lines` are those of the page.
    ItemSwitch(VimItemList& items, LineWriter& lines);

    bool inTitle() const { return titleMode_; }
    bool inFaxItem() const { return kind_ == VimItemKind::FaxItem; }
    bool textItemPending() const { return textItemPending_; }
    /// Whether text would go on in the item that it last went to.
    bool inRunningText() const { return HoldsText(kind_) && !textItemPending_; }

    void AddStyle(const StyleName& style);

    /// A title paragraph lasts from a reference to an item style to the next paragraph.
    void NoteReference(uint16_t definitionId);
    void NoteParagraphStart();

    /// Takes a run that is not for the page: one of a title paragraph, or white space before an item's first text.
    /// For any other it answers false, and the right item is open.
    [[nodiscard]] bool TakeRun(std::string_view text);
    /// Opens the right item for a table or a box.
    void PrepareForDrawing();
    /// Sees to it that a fax item is waiting for the bitmap that comes.
    void PrepareForFaxImage();

private:
    struct StyleSlot {
        uint16_t definitionId;
        VimItemKind kind;
    };

    static bool HoldsText(VimItemKind kind) {
        return kind == VimItemKind::TextItem || kind == VimItemKind::ForwardItem;
    }
    std::string_view capturedTitle() const { return formats::TextUpToNul(capturedTitle_.bytes()); }

    void SwitchTo(VimItemKind kind);
    void ReturnToText();
    void AbandonTitle();
    void CheckLabel(std::string_view text);
    void CaptureTitle(std::string_view text);
    void OpenPendingTextItem();

    VimItemList& items_;
    LineWriter& lines_;
    std::vector<StyleSlot> styles_;
    VimItemKind kind_ = VimItemKind::TextItem;
    VimItemKind previousKind_ = VimItemKind::TextItem;
    bool titleMode_ = false;
    bool textItemPending_ = false;  ///< The next visible text opens a new text item.
    GrowingBlock capturedTitle_;
};

}  // namespace mailconv
