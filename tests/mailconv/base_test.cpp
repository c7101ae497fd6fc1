/*
 * Pins down the exact results of the file and string helpers: status codes for files, and limits,
 * return values and end pointers for text. The tests reuse one file or buffer from line to line,
 * so most expectations depend on the calls before them.
 */
#include <gmock/gmock.h>

#include "mailconv/base/files.h"
#include "mailconv/base/strings.h"
#include "tests/support/scratch.h"

namespace mailconv {
namespace {

TEST(Files, AnswerWithStatusCodes) {
    const support::ScratchDirectory directory;
    File file;
    EXPECT_EQ(OpenShared(directory.PathOf("A"), file), Status{259});
    EXPECT_EQ(RenameFile(directory.PathOf("A"), directory.PathOf("B")), Status{259});
    EXPECT_EQ(CreateNewFile(directory.PathOf("NO/A"), file), Status{264});
    EXPECT_EQ(WriteChunked(file, formats::Bytes(1)), Status{302});

    // At 70,000 bytes the data is longer than a 16-bit count can hold. Its pattern repeats every
    // 251 bytes, so a block shifted by a power of two would not compare equal.
    formats::Bytes written(70000);
    for (size_t i = 0; i < written.size(); ++i) written[i] = static_cast<uint8_t>(i % 251);
    ASSERT_EQ(CreateNewFile(directory.PathOf("A"), file), Status::Ok);
    EXPECT_EQ(WriteChunked(file, written), Status::Ok);
    // Going back 70,000 from the end reaches offset 0, so one byte further back fails. The
    // position must still be 0 after both failures and after FileSize, or the read below would
    // come up short.
    EXPECT_EQ(SeekFile(file, -70000, SeekOrigin::End), Status::Ok);
    EXPECT_EQ(SeekFile(file, -1, SeekOrigin::Current), Status{257});
    EXPECT_EQ(SeekFile(file, 5, SeekOrigin{3}), Status{13224});

    uint32_t size = 0;
    EXPECT_EQ(FileSize(file, size), Status::Ok);
    formats::Bytes read(size);
    EXPECT_EQ(ReadChunked(file, read), Status::Ok);
    EXPECT_EQ(read, written);
    EXPECT_EQ(ReadChunked(file, read), Status{265});
}

TEST(Strings, AreCopiedWithinTheirTarget) {
    char text[8];
    EXPECT_STREQ(CopyTextMax(text, "abcdef", 3), "abc");
    // The limit is for the whole text, not the added part: 3 + 2 characters make 5, and a limit of
    // 2 then adds nothing. AppendText stops at 7, leaving room for the terminator.
    EXPECT_STREQ(AppendTextMax(text, "xyz", 5), "abcxy");
    EXPECT_STREQ(AppendTextMax(text, "xyz", 2), "abcxy");
    EXPECT_STREQ(AppendText(text, "12345"), "abcxy12");
    // Source and target overlap: "abc" moves one place right. A plain forward copy would spread
    // the first 'a' over all three.
    MoveBytes(std::span(text).subspan(1, 3), text);
    EXPECT_STREQ(text, "aabcy12");
    EXPECT_EQ(UnsignedToText(65535, text), text + 5);
    EXPECT_STREQ(text, "65535");
}

TEST(Strings, AreComparedAndSearched) {
    EXPECT_EQ(CompareTextMax("New Text Item:", "New York", 3), 0);
    // The result is the difference of the first unequal characters, here 84 - 70 = 14.
    EXPECT_EQ(CompareTextMax("New Text Item:", "New Fax Item:", 7), 'T' - 'F');
    EXPECT_EQ(CompareText("abc", "ab"), 1);
    EXPECT_EQ(CompareText(std::string_view("ab\0c", 4), "abc"), -1);
    EXPECT_EQ(CompareNoCase("ABC", "abd"), -1);
    EXPECT_EQ(CompareNoCaseMax("ABC", "abd", 2), 0);
    EXPECT_STREQ(FindText("aab aabc", "abc"), "abc");
    EXPECT_EQ(FindChar("abc", 'x'), nullptr);
    EXPECT_STREQ(SkipChar("  a ", ' '), "a ");
}

TEST(Strings, AreTakenApart) {
    char blanks[] = "  a\t b\r\n";
    EXPECT_EQ(CollapseBlanks(blanks), 3);
    EXPECT_STREQ(blanks, "a b");

    const char* end = nullptr;
    EXPECT_EQ(TextToLong(" \t-70000x", &end), -70000);
    EXPECT_STREQ(end, "x");
    EXPECT_EQ(TextToLong(std::string_view("+123", 3)), 12);

    char list[] = "a,\tbc\t\t,,d";
    char* cursor = list;
    size_t length = 0;
    EXPECT_EQ(MeasureNextToken(cursor, ",", length), list);
    EXPECT_EQ(length, 1);
    // Measuring "a" has already moved the cursor past its comma. Tabs around a token go with the
    // separator, so ",," leaves one empty token between "bc" and "d".
    for (const char* token : {"bc", "", "d"}) EXPECT_STREQ(CutNextToken(cursor, ",\t"), token);
    EXPECT_EQ(MeasureNextToken(cursor, ",", length), nullptr);
    EXPECT_EQ(length, 0);
}

}  // namespace
}  // namespace mailconv
