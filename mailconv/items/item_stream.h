#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "mailconv/base/files.h"
#include "mailconv/base/work_directory.h"
#include "mailconv/items/item_kind.h"
#include "mailconv/items/record_buffer.h"

namespace mailconv {

/// The way back: writes messaging items as a mail body, to "~VKOUT.TMP" in the work directory.
/// All calls but the first need an open stream.
class ItemStream {
public:
    explicit ItemStream(const WorkDirectory& directory) : path_(directory.PathOf("~VKOUT.TMP")) {}

    /// Records are collected in a buffer of `bufferSize` bytes, 65527 at most. A failure leaves no file.
    [[nodiscard]] bool OpenItemStream(uint32_t bufferSize);

    /// Puts a paragraph's start, reference or definition, a style name, or a text run with `text`. `image` is the
    /// record but for its header. Any other kind is refused, and so is a record larger than the buffer.
    [[nodiscard]] Status PutRecord(Signature signature, formats::ByteView image = {}, std::string_view text = {});

    /// Puts the title paragraph that begins an item. Returns where it starts in the buffer (for one larger than the
    /// buffer, where its rest starts), or null after a failure.
    [[nodiscard]] const uint8_t* PutItemHeader(uint16_t definitionId, VimItemKind kind, std::string_view name,
                                               std::string_view title);

    /// Copies in the records of a graphic item's own stream, with a display size that fits a page.
    [[nodiscard]] Status AppendGraphicFile(std::string_view path);

    /// `path` gets the path of the finished file.
    [[nodiscard]] Status CloseItemStream(std::string& path);

private:
    void Flush();
    void Put(const CdRecord& image, std::string_view text = {});
    uint8_t* TryToPut(const CdRecord& image, std::string_view text);
    void CopyGraphic(const File& graphic);

    std::string path_;
    File file_;
    std::optional<RecordBuffer> buffer_;
};

}  // namespace mailconv
