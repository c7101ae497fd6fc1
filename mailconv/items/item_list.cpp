/*
 * Keeps text and fax items in one list and images in another, each with a file in the work
 * directory. Text gathers in `text_` and reaches its file only in `CloseItemFile`, which
 * `StartItem` calls before it opens the next item. `WriteListFile` does not close the current
 * item, so `CloseItemFile` must come first. Until that list is written, the destructor deletes the
 * files.
 */
#include "mailconv/items/item_list.h"

#include <algorithm>

namespace mailconv {
namespace {

constexpr size_t kItemSizeLimit = 20480;
constexpr std::string_view kContinuationNotice =
    "\r\nDue to its size, this text item will be continued in the next text item.\r\n\r\n";
constexpr size_t kContinuationSize = 4 + kContinuationNotice.size();  // With the font code before it.
static_assert(kContinuationSize == 82);

// A body of 1 MiB may yield 96 MiB: 32, and 64 for its bytes. The 64-bit factor keeps the product
// from overflowing.
constexpr uint64_t kOutputForAnyBody = 32 << 20;
constexpr uint64_t kOutputPerBodyByte = 64;

std::string ItemName(unsigned number) { return "~VIM" + std::to_string(number) + ".HIL"; }

std::string GraphicName(unsigned number, std::string_view extension) {
    std::string digits = std::to_string(number);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return ("GRF" + digits + '.').append(extension);
}

// A text of 61 characters keeps its first 57 and gets the ellipsis; one of 60 stays whole.
std::string FitTitle(std::string_view text) {
    constexpr std::string_view kEllipsis = "...";
    std::string title(text.substr(0, kMaxTitleLength));
    if (text.size() > kMaxTitleLength) title.replace(kMaxTitleLength - kEllipsis.size(), kEllipsis.size(), kEllipsis);
    // A line end would let the sender add lines of their own to the list file.
    std::replace_if(
        title.begin(), title.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return title;
}

}  // namespace

VimItemList::VimItemList(WorkDirectory directory, uint32_t bodySize)
    : directory_(std::move(directory)), outputLeft_(kOutputForAnyBody + kOutputPerBodyByte * bodySize) {
    // The path is not used: the call is there to fail early if it is too long.
    ItemPath(ItemName(1));
}

VimItemList::~VimItemList() {
    if (handedOver_) return;
    for (const auto* list : {&items_, &images_}) {
        for (const Held<VimItem>& item : *list) RemoveFile(item->path.view());
    }
}

std::string VimItemList::ItemPath(std::string_view name) const {
    std::string path = directory_.PathOf(name);
    if (path.size() > decltype(VimItem::path)::kMaxLength) Fail(Status::PathTooLong);
    return path;
}

// Any status but `Ok` counts as free; creating the file then shows whether the name can be used.
bool VimItemList::IsTaken(std::string_view name) const { return FileExists(ItemPath(name)) == Status::Ok; }

void VimItemList::CreateItem(std::vector<Held<VimItem>>& list, VimItemKind kind, std::string_view name,
                             std::string_view title, File& file) {
    VimItem item{.kind = kind};
    item.path = ItemPath(name);
    item.title = FitTitle(title);
    // Listed before the file exists, so that a failure to list it cannot leave a file behind.
    list.emplace_back(BlockType::VimItem, item);
    const Status status = CreateNewFile(item.path.view(), file);
    // Otherwise the destructor would delete a file that this list did not create.
    if (status != Status::Ok) list.pop_back();
    Check(status);
}

void VimItemList::StartItem(std::string_view title, VimItemKind kind) {
    CloseItemFile();
    while (IsTaken(ItemName(++lastItemNumber_))) continue;
    CreateItem(items_, kind, ItemName(lastItemNumber_), title, file_);
    // An untitled item leaves the title of the next one as it was.
    const std::string_view newTitle = items_.back()->title.view();
    // `title` may be a view of `titleBuffer_`, which must not change before `CreateItem` has
    // copied it.
    if (kind == VimItemKind::TextItem && !newTitle.empty())
        titleBuffer_ = FitTitle(std::string("CO: ").append(newTitle));
    text_ = BaseFontLine();
}

void VimItemList::WriteItemText(std::string_view text) {
    if (!file_.isOpen()) StartItem(titleBuffer_, VimItemKind::TextItem);
    // The notice's 82 bytes are kept free, so text may fill 20398 of the 20480. A text that would
    // pass that goes whole into the next item.
    if (text_.size() + kContinuationSize + text.size() > kItemSizeLimit) {
        text_.append(FontCode(DefaultFont(FontId::kItalic | FontId::kUnderline))).append(kContinuationNotice);
        StartItem(titleBuffer_, VimItemKind::TextItem);
    }
    text_ += text;
}

void VimItemList::CloseItemFile() {
    if (!file_.isOpen()) return;
    // Counted before the write, so that text over the limit never reaches the disk.
    CountOutput(text_.size());
    Check(WriteChunked(file_, formats::TextBytes(text_)));
    CloseFile(file_);
}

std::string VimItemList::AddGraphicItem(std::string_view extension, File& file) {
    unsigned& number = lastGraphicNumbers_[std::string(extension)];
    while (IsTaken(GraphicName(++number, extension))) continue;
    std::string name = GraphicName(number, extension);
    CreateItem(images_, VimItemKind::FileItem, name, name, file);
    return name;
}

void VimItemList::ReplaceCurrentItemFile(std::string_view path) {
    // Text that came between a bitmap's records has opened an item of its own, which must not be overwritten.
    if (!awaitsFaxImage()) Fail(Status::BadRecord);
    // Not `CloseItemFile`: the text gathered for the fax item is dropped, as the image takes the
    // file's place.
    CloseFile(file_);
    Check(RenameFile(path, items_.back()->path.view()));
}

void VimItemList::CountOutput(size_t bytes) {
    if (bytes > outputLeft_) Fail(Status::TooMuchOutput);
    outputLeft_ -= bytes;
}

void VimItemList::WriteListFile(const File& file) {
    std::string lines;
    for (const auto* list : {&items_, &images_}) {
        for (const Held<VimItem>& item : *list) {
            lines.append(item->path.view()).append(';' + std::to_string(TextsOf(item->kind).listTypeCode) + ';');
            lines.append(item->title.view()).append("\r\n");
        }
    }
    Check(WriteChunked(file, formats::TextBytes(lines)));
    // Set only after the write, so that the files are still deleted if it fails.
    handedOver_ = true;
}

}  // namespace mailconv
