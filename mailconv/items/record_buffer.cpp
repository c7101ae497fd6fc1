/*
 * Gives each record its header and appends it to a block of fixed size. The public methods build a
 * complete record and pass it to `Put`, which copies the whole of it or nothing, so a caller can
 * flush and try again.
 */
#include "mailconv/items/record_buffer.h"

#include <algorithm>

namespace mailconv {
namespace {

constexpr uint32_t kMaxCapacity = 0xFFF7;

ByteHeader ShortHeader(Signature signature, uint8_t length) { return {static_cast<uint8_t>(signature), length}; }

}  // namespace

// A larger request is cut to 65527 bytes, not refused.
RecordBuffer::RecordBuffer(uint32_t size) : block_(BlockType::ItemStreamData, std::min(size, kMaxCapacity)) {}

// Nothing is padded here, so each record must come with an even size to keep the next one aligned.
uint8_t* RecordBuffer::Put(formats::ByteView record) {
    const formats::ByteSpan room = unused();
    if (record.size() > room.size()) return nullptr;
    std::copy(record.begin(), record.end(), room.begin());
    used_ += record.size();
    return room.data();
}

uint8_t* RecordBuffer::PutParagraphDefinitionRecord(ParagraphDefinition image) {
    image.header = {Signature::ParagraphDefinition, sizeof image};
    return Put(formats::BytesOf(image));
}

uint8_t* RecordBuffer::PutParagraphReferenceRecord(ParagraphReference image) {
    image.header = ShortHeader(Signature::ParagraphReference, sizeof image);
    return Put(formats::BytesOf(image));
}

uint8_t* RecordBuffer::PutParagraphStartRecord() {
    return Put(formats::BytesOf(ShortHeader(Signature::ParagraphStart, sizeof(ByteHeader))));
}

uint8_t* RecordBuffer::PutTextRunRecord(FontId font, std::string_view text) {
    // The length leaves out the pad byte: 5 characters count as 5 but take 6. If the cast wraps,
    // the record is larger than any buffer and `Put` refuses it.
    const TextRunHeader header{{Signature::TextRun, static_cast<uint16_t>(sizeof header + text.size())}, font};
    formats::Bytes record(TextRunSize(text));
    std::copy_n(formats::BytesOf(header).begin(), sizeof header, record.begin());
    std::copy(text.begin(), text.end(), record.begin() + sizeof header);
    return Put(record);
}

uint8_t* RecordBuffer::PutStyleNameRecord(StyleName image) {
    image.header = ShortHeader(Signature::StyleName, sizeof image);
    return Put(formats::BytesOf(image));
}

}  // namespace mailconv
