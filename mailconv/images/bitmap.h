#pragma once

#include <optional>
#include <string>

#include "mailconv/base/block.h"
#include "mailconv/base/files.h"
#include "mailconv/items/item_list.h"
#include "mailconv/records/cd_record.h"

namespace mailconv {

/// A bitmap on its way to a PCX file. Its rows can be decoded only when its last record has come.
class BitmapState {
public:
    enum class Target { FileItem, FaxItem };

    /// Creates the file: that of a new item, or one that is to replace that of the current fax item.
    BitmapState(VimItemList& items, const BitmapHeader& header, Target target);

    /// The name of the new item's file.
    const std::string& name() const { return name_; }

    void AddBitmapSegment(const CdRecord& record);
    void SetColourTable(const CdRecord& record);
    void SetPatternTable(const CdRecord& record);

    /// Whether all the rows and tables that the header announced are there.
    bool complete() const;
    void WriteBitmap();

private:
    bool hasColours() const { return header_.colourCount != 0; }
    size_t bytesPerLine() const { return hasColours() ? header_.width.value() : (header_.width + 7) / 8; }
    void WriteHeader();
    void WriteRows();
    void Write(formats::ByteView bytes);

    VimItemList& items_;
    BitmapHeader header_;
    GrowingBlock segments_;  ///< Each is its `BitmapSegment` and its coded rows.
    size_t rowsCollected_ = 0;
    std::optional<formats::Bytes> palette_;  ///< As it ends the file.
    std::optional<formats::Bytes> patterns_;
    std::string name_;
    std::optional<TemporaryPath> faxFile_;
    File file_;
};

}  // namespace mailconv
