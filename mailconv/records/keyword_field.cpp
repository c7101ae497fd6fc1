#include "mailconv/records/keyword_field.h"

namespace mailconv {
namespace {

using Word = Le<uint16_t>;

// After it come a selection byte for each choice, a count of texts, their lengths, and the texts.
struct KeywordFieldHeader {
    WordHeader header;
    FontId font;
    Word choiceCount;
    Word style;
};

std::string_view DisplayText(std::string_view stored) {
    const std::string_view shown = stored.substr(0, stored.find('|'));
    return shown.substr(0, shown.find_last_not_of(' ') + 1);
}

}  // namespace

KeywordField KeywordField::Of(const CdRecord& record) {
    const auto header = record.As<KeywordFieldHeader>();
    KeywordField field{header.font, header.style != 0};
    if (header.choiceCount == 0) return field;

    const formats::ByteView selections = record.Stated(sizeof header, header.choiceCount);
    const size_t countOffset = sizeof header + selections.size();
    const size_t textCount = record.As<Word>(countOffset);
    if (textCount < selections.size()) Fail(Status::BadRecord);
    const formats::ByteView lengths = record.Stated(countOffset + sizeof(Word), textCount * sizeof(Word));

    size_t offset = countOffset + sizeof(Word) + lengths.size();
    for (size_t i = 0; i < textCount; ++i) {
        const formats::ByteView text = record.Stated(offset, formats::RecordAt<Word>(lengths, i * sizeof(Word)));
        if (i < selections.size()) field.choices.push_back({DisplayText(formats::AsText(text)), selections[i] != '0'});
        offset += text.size();
    }
    return field;
}

}  // namespace mailconv
