#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "formats/fixed_text.h"
#include "mailconv/base/block.h"
#include "mailconv/base/files.h"
#include "mailconv/base/work_directory.h"
#include "mailconv/items/item_kind.h"

namespace mailconv {

constexpr size_t kMaxTitleLength = 60;

struct VimItem {
    formats::FixedText<101> path;
    VimItemKind kind;
    formats::FixedText<kMaxTitleLength + 1> title;
};

/// The items of one conversion and their files. The files go with it, unless they were handed over in a list file.
class VimItemList {
public:
    /// Fails when no item's path would fit. `bodySize` sets how much output is believable.
    VimItemList(WorkDirectory directory, uint32_t bodySize);
    ~VimItemList();

    const WorkDirectory& directory() const { return directory_; }

    /// The title of the text item that the next text opens, should none be open.
    void SetNextTitle(std::string_view title) { titleBuffer_ = title; }

    /// Closes the current item and opens a text or fax item.
    void StartItem(std::string_view title, VimItemKind kind);
    /// Appends to the current item. Opens a text item when none is open or the current one is full.
    void WriteItemText(std::string_view text);
    void CloseItemFile();

    /// Lists an image under the first free name, and creates its file. Returns the name.
    std::string AddGraphicItem(std::string_view extension, File& file);

    /// Whether the current item is a fax item that has no image yet.
    bool awaitsFaxImage() const { return file_.isOpen() && items_.back()->kind == VimItemKind::FaxItem; }
    /// Makes the file at `path` that fax item's file.
    void ReplaceCurrentItemFile(std::string_view path);

    /// Fails once the output is out of all proportion to the body. A few bytes can ask for gigabytes of blank lines.
    void CountOutput(size_t bytes);

    /// Writes a line for each item. From then on the files are the caller's.
    void WriteListFile(const File& file);

private:
    std::string ItemPath(std::string_view name) const;
    bool IsTaken(std::string_view name) const;
    void CreateItem(std::vector<Held<VimItem>>& list, VimItemKind kind, std::string_view name, std::string_view title,
                    File& file);

    WorkDirectory directory_;
    uint64_t outputLeft_;
    std::vector<Held<VimItem>> items_;                    ///< Text and fax items. The last is the current item.
    std::vector<Held<VimItem>> images_;                   ///< They are listed after all of those.
    unsigned lastItemNumber_ = 0;                         ///< The search for a free name goes on from here.
    std::map<std::string, unsigned> lastGraphicNumbers_;  ///< The same, for each extension.
    File file_;
    std::string text_;  ///< Of the current item. It is written when the item is closed.
    std::string titleBuffer_;
    bool handedOver_ = false;
};

}  // namespace mailconv
