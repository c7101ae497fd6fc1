#pragma once

#include <optional>
#include <string_view>

#include "mailconv/images/image_export.h"
#include "mailconv/layout/table.h"
#include "mailconv/layout/text_flow.h"

namespace mailconv {

/// Turns the records of one body into items: lines of plain text of at most 80 columns, and image files.
class LayoutState {
public:
    explicit LayoutState(VimItemList& items);
    LayoutState(const LayoutState&) = delete;

    void DispatchCdRecord(const CdRecord& record);
    /// Writes what is still waiting at the end of the body.
    void EndLayout();

private:
    void DispatchVisibleRecord(const CdRecord& record);
    void LayPlaceholder(std::string_view text);
    void ExportGraphic(const CdRecord& record);
    void BeginFaxBitmap(const CdRecord& record);
    void BeginTable(const CdRecord& record);
    void EndTable();
    void WriteLine(LineBuffer& line, int64_t count);

    VimItemList& items_;
    ParagraphDefinitions definitions_;
    LineWriter lines_;
    ItemSwitch itemSwitch_;
    TextFlow flow_;
    ImageExport images_;
    std::optional<TableState> table_;
    bool inSkippedBlock_ = false;
};

}  // namespace mailconv
