/*
 * Puts the subject into the item list as a title or, when it is longer than `kMaxTitleLength`, as
 * a title and as wrapped text under a "Subject:" line. The item is started before the text is
 * written, so that the text lands in it.
 */
#include "mailconv/items/subject.h"

namespace mailconv {
namespace {

constexpr size_t kIndent = 2;
constexpr size_t kWidth = 75;

// The start of `text` that goes on one line. It ends inside a word only when the word fills the line.
std::string_view FirstLine(std::string_view text, size_t room) {
    const std::string_view piece = text.substr(0, room);
    const bool cutsWord = text.size() > room && text[room] != ' ' && piece.back() != ' ';
    // A piece without a blank makes `rfind` return npos, which keeps it whole: a word of 100
    // characters gives lines of 73 and 27.
    return cutsWord ? piece.substr(0, piece.rfind(' ')) : piece;
}

void WriteWrappedText(VimItemList& items, std::string_view text) {
    const auto writeLine = [&](std::string_view line) {
        items.WriteItemText(std::string(kIndent, ' ').append(line).append("\r\n"));
    };
    const bool endsInBlank = text.ends_with(' ');
    for (size_t start = 0; (start = text.find_first_not_of(' ', start)) != std::string_view::npos;) {
        const std::string_view line = FirstLine(text.substr(start), kWidth - kIndent);
        writeLine(line);
        start += line.size();
    }
    if (endsInBlank) writeLine("");
}

}  // namespace

void SetSubject(VimItemList& items, std::string_view subject) {
    if (subject.size() <= kMaxTitleLength) return items.SetNextTitle(subject);
    items.StartItem(subject, VimItemKind::TextItem);
    WriteWrappedText(items, "Subject:");
    WriteWrappedText(items, subject);
}

}  // namespace mailconv
