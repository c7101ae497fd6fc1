#pragma once

#include <cstdint>
#include <string_view>

#include "mailconv/base/block.h"
#include "mailconv/records/cd_record.h"

namespace mailconv {

/// Records on their way into a stream, each at an even offset.
class RecordBuffer {
public:
    explicit RecordBuffer(uint32_t size);

    formats::ByteView used() const { return block_.bytes().first(used_); }
    formats::ByteSpan unused() const { return block_.bytes().subspan(used_); }
    size_t capacity() const { return block_.bytes().size(); }
    void ResetRecordBuffer() { used_ = 0; }

    /// These return the record's place in the buffer, or null when there is no room. They write its header themselves.
    uint8_t* PutParagraphDefinitionRecord(ParagraphDefinition image);
    uint8_t* PutParagraphReferenceRecord(ParagraphReference image);
    uint8_t* PutParagraphStartRecord();
    uint8_t* PutTextRunRecord(FontId font, std::string_view text);
    uint8_t* PutStyleNameRecord(StyleName image);

    /// The room that a text run takes, its pad byte included.
    static size_t TextRunSize(std::string_view text) { return sizeof(TextRunHeader) + text.size() + text.size() % 2; }

private:
    uint8_t* Put(formats::ByteView record);

    Block block_;
    size_t used_ = 0;
};

}  // namespace mailconv
