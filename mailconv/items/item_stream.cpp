/*
 * Builds a mail body by collecting records in `buffer_` and writing them to `file_` when the next
 * one does not fit. `PutRecord` and `PutItemHeader` both go through `Put`, while a graphic is
 * copied from file to file. Inner methods report trouble with `Fail` and `Check`, which `Attempt`
 * turns into a status.
 */
#include "mailconv/items/item_stream.h"

#include <algorithm>
#include <vector>

namespace mailconv {
namespace {

using formats::BytesOf;

// The first record of a graphic item's stream.
struct GraphicHeader {
    LongHeader header;
    Le<uint16_t> displayWidth, displayHeight;  // In twips.
    std::array<uint8_t, 12> unused{};
    Le<uint16_t> resized;
    std::array<uint8_t, 26> unusedToo{};
    Le<uint16_t> width, height;
    std::array<uint8_t, 12> rest{};
};
static_assert(sizeof(GraphicHeader) == 66);

// An image 1000 wide and 500 high gets 12 twips for each pixel, so 12000 by 6000; one of 20000 by
// 10000 gets 12240 by 6120. The early return also keeps a width of 0 from the divisions.
void BoundDisplaySize(GraphicHeader& graphic) {
    constexpr uint32_t kWidestUnscaled = 640;
    constexpr uint32_t kPageWidth = 12240;
    const uint32_t width = graphic.width;
    if (width <= kWidestUnscaled) return;
    // A whole number of twips for each pixel, unless even one is too many.
    const uint32_t displayWidth = width <= kPageWidth ? kPageWidth / width * width : kPageWidth;
    graphic.resized = 1;
    graphic.displayWidth = static_cast<uint16_t>(displayWidth);
    // The product is at most 65535 * 12240, which fits in 32 bits. The clamp keeps the result
    // above 0 and within the 16-bit field.
    graphic.displayHeight = static_cast<uint16_t>(std::clamp(graphic.height * displayWidth / width, 1U, 0xFFFFU));
}

// The label, the title, and what else an item of this kind starts with.
std::vector<std::string> HeaderRuns(VimItemKind kind, const std::string& name, const std::string& title) {
    // Such a kind would index past `kItemKinds`. Without runs, `PutItemHeader` writes no label and
    // sets no style name.
    if (kind > VimItemKind::ForwardItem) return {};
    const std::string label(TextsOf(kind).label);
    switch (kind) {
        case VimItemKind::FileItem: return {label, ' ' + name};
        case VimItemKind::FaxItem: return {label, ' ' + name + ' ' + title};
        // The `'\0'` is added as a character, so the run ends in a zero byte that counts in its
        // size.
        case VimItemKind::GraphicItem: return {label, ' ' + title + '\0', "(Graphics deleted in transmission)"};
        default: return {label, ' ' + title};
    }
}

}  // namespace

bool ItemStream::OpenItemStream(uint32_t bufferSize) {
    const Status status = Attempt([&] {
        buffer_.emplace(bufferSize);
        Check(CreateNewFile(path_, file_));
        TemporaryPath created(path_);
        Check(WriteChunked(file_, BytesOf(Le<uint16_t>(kStreamHeader))));
        created.Keep();
    });
    if (status == Status::Ok) return true;
    CloseFile(file_);
    buffer_.reset();
    return false;
}

// The buffer is filled from its front again, so a pointer to an earlier record holds only until
// the next flush.
void ItemStream::Flush() {
    Check(WriteChunked(file_, buffer_->used()));
    buffer_->ResetRecordBuffer();
}

uint8_t* ItemStream::TryToPut(const CdRecord& image, std::string_view text) {
    switch (image.signature) {
        case Signature::ParagraphStart: return buffer_->PutParagraphStartRecord();
        case Signature::ParagraphReference: return buffer_->PutParagraphReferenceRecord(image.As<ParagraphReference>());
        case Signature::ParagraphDefinition:
            return buffer_->PutParagraphDefinitionRecord(image.As<ParagraphDefinition>());
        case Signature::StyleName: return buffer_->PutStyleNameRecord(image.As<StyleName>());
        case Signature::TextRun: return buffer_->PutTextRunRecord(image.As<TextRunHeader>().font, text);
        default: Fail(Status::RecordRefused);
    }
}

void ItemStream::Put(const CdRecord& image, std::string_view text) {
    if (TryToPut(image, text) != nullptr) return;
    Flush();
    // The buffer is empty now, so a second refusal means that the record is larger than all of it.
    if (TryToPut(image, text) == nullptr) Fail(Status::RecordRefused);
}

Status ItemStream::PutRecord(Signature signature, formats::ByteView image, std::string_view text) {
    return Attempt([&] { Put({signature, image}, text); });
}

const uint8_t* ItemStream::PutItemHeader(uint16_t definitionId, VimItemKind kind, std::string_view name,
                                         std::string_view title) {
    const uint8_t* start = nullptr;
    const Status status = Attempt([&] {
        const std::vector<std::string> runs = HeaderRuns(kind, std::string(name), std::string(title));
        size_t size = sizeof(StyleName) + sizeof(ByteHeader) + sizeof(ParagraphReference);
        for (const std::string& run : runs) {
            // Refused now, so that no half of a header is left in the stream.
            if (RecordBuffer::TextRunSize(run) > buffer_->capacity()) Fail(Status::RecordRefused);
            size += RecordBuffer::TextRunSize(run);
        }
        // Flushing here keeps a header that fits the buffer in one piece. For a larger one, `Put`
        // flushes midway and the rest begins at the front of the buffer, which is where `start`
        // points after this flush.
        if (size > buffer_->unused().size()) Flush();
        start = buffer_->unused().data();

        StyleName style{.definitionId = definitionId};
        if (!runs.empty()) style.name = TextsOf(kind).styleName;
        Put({Signature::StyleName, BytesOf(style)});
        Put({Signature::ParagraphStart});
        Put({Signature::ParagraphReference, BytesOf(ParagraphReference{.id = definitionId})});
        for (size_t i = 0; i < runs.size(); ++i) {
            const TextRunHeader run{.font = DefaultFont(i == 0 ? FontId::kUnderline : 0)};
            Put({Signature::TextRun, BytesOf(run)}, runs[i]);
        }
    });
    return status == Status::Ok ? start : nullptr;
}

void ItemStream::CopyGraphic(const File& graphic) {
    uint32_t size = 0;
    Le<uint16_t> streamHeader;
    GraphicHeader header;
    Check(FileSize(graphic, size));
    // Read but not copied, as `OpenItemStream` has already written one for the whole stream.
    Check(ReadChunked(graphic, formats::WritableBytesOf(streamHeader)));
    Check(ReadChunked(graphic, formats::WritableBytesOf(header)));
    BoundDisplaySize(header);
    Check(WriteChunked(file_, BytesOf(header)));

    for (size_t done = sizeof streamHeader + sizeof header; done < size;) {
        // The empty record buffer serves as copy space. If it holds 400 bytes, a file of 1000
        // takes pieces of 400, 400 and 132 after the first 68.
        const formats::ByteSpan piece = buffer_->unused().first(std::min(size - done, buffer_->capacity()));
        if (piece.empty()) Fail(Status::RecordRefused);
        Check(ReadChunked(graphic, piece));
        Check(WriteChunked(file_, piece));
        done += piece.size();
    }
    // The last record of a file needs no pad byte, but here others may follow it.
    if (size % 2 != 0) Check(WriteChunked(file_, BytesOf(uint8_t{0})));
}

Status ItemStream::AppendGraphicFile(std::string_view path) {
    return Attempt([&] {
        // `CopyGraphic` writes straight to the file, so the records collected so far must go
        // first. It also needs the whole buffer free.
        Flush();
        File graphic;
        Check(OpenExclusive(path, graphic));
        CopyGraphic(graphic);
    });
}

Status ItemStream::CloseItemStream(std::string& path) {
    path = path_;
    // No `Check` here: the buffer and the file are released even if this last write fails.
    const Status status = WriteChunked(file_, buffer_->used());
    buffer_.reset();
    CloseFile(file_);
    return status;
}

}  // namespace mailconv
