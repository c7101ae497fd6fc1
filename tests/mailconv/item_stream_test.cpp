/*
 * Exercises the writer of item streams by comparing the bytes it leaves in its temporary file with
 * records built by hand. Each test opens the stream with a chosen buffer size, puts headers,
 * records or graphics, and ends in Close, which hands back what was written for comparison. One
 * test feeds the result to the converter instead, so that writer and reader are held to the same
 * format. The fixture's stream can be opened again after a close or a refused opening, and several
 * tests rely on that.
 */
#include "mailconv/items/item_stream.h"

#include "platform/brackle/brackle.h"
#include "tests/mailconv/conversion.h"

namespace mailconv {
namespace {

using namespace body;
using testing::ElementsAre;

class ItemStreamTest : public testing::Test {
protected:
    // The records that were written.
    Records Close() {
        // The stream must give back every block it held and name its file; the leading word 1 is
        // checked here and cut off, so callers compare bare records.
        std::string path;
        EXPECT_EQ(stream.CloseItemStream(path), Status::Ok);
        EXPECT_EQ(path, directory.PathOf("~VKOUT.TMP"));
        EXPECT_THAT(brackle::HeldBlocks(), ElementsAre());
        const std::string bytes = directory.ReadText("~VKOUT.TMP");
        EXPECT_EQ(bytes.substr(0, 2), Words({1}));
        return bytes.substr(2);
    }

    // The style number is the kind's value plus one, so items of one kind share a number: a
    // FileItem gets style 1 and kind 9 gets style 10.
    void PutItem(VimItemKind kind, const std::string& name, const std::string& title) {
        EXPECT_NE(stream.PutItemHeader(static_cast<uint16_t>(kind) + 1, kind, name, title), nullptr);
    }

    void PutParagraph(const std::string& text) {
        EXPECT_EQ(stream.PutRecord(Signature::ParagraphStart), Status::Ok);
        EXPECT_EQ(stream.PutRecord(Signature::TextRun, {}, text), Status::Ok);
    }

    static Records Plain(const std::string& text, int attributes = 0) {
        return WordRecord(0x85, Bytes({4, attributes, 0, 10}) + text);
    }

    // The directory must stay declared before the stream, whose initialiser uses its path. Close
    // finds the output beside ANY, so the last part of that path does not matter.
    const support::ScratchDirectory directory;
    ItemStream stream{WorkDirectory(directory.PathOf("ANY"))};
};

TEST_F(ItemStreamTest, WritesTheSameHeadersWhateverTheBuffer) {
    const Records expected = Style(1, "||FileItem") + Paragraph(1) + Plain("Attached File:", 4) + Plain(" a.txt") +  //
                             Style(2, "||FaxItem") + Paragraph(2) + Plain("New Fax Item:", 4) +
                             Plain(" 555 1234 Invoices") +  //
                             Style(4, "||GraphicItem") + Paragraph(4) + Plain("New Graphics Item:", 4) +
                             Plain(" Logo" + Zeros(1)) + Plain("(Graphics deleted in transmission)") +                //
                             Style(5, "||ForwardItem") + Paragraph(5) + Plain("New Forward Item:", 4) + Plain(" ") +  //
                             Style(10, "") + Paragraph(10);
    // The buffer size may decide when bytes go to the file, but not which bytes.
    for (const uint32_t size : {44, 45, 70, 150, 100000}) {
        ASSERT_TRUE(stream.OpenItemStream(size));
        PutItem(VimItemKind::FileItem, "a.txt", "unused");
        PutItem(VimItemKind::FaxItem, "555 1234", "Invoices");
        PutItem(VimItemKind::GraphicItem, "", "Logo");
        PutItem(VimItemKind::ForwardItem, "", "");
        PutItem(VimItemKind{9}, "", "");
        EXPECT_EQ(Close(), expected) << size;
    }
}

TEST_F(ItemStreamTest, ConvertsBackToTheSameItems) {
    ASSERT_TRUE(stream.OpenItemStream(100));
    Lines expected;
    // The six text items share one style number. The converter heeds five styles at most, so the
    // fax in seventh place is recognised only if these count as one.
    for (const std::string number : {"1", "2", "3", "4", "5", "6"}) {
        const std::string title = "Title " + number;
        PutItem(VimItemKind::TextItem, "", title);
        PutParagraph("text " + number);
        expected.push_back(("~VIM" + number + ".HIL;1;").append(title));
    }
    PutItem(VimItemKind::FaxItem, "555", "Invoices");
    expected.push_back("~VIM7.HIL;4;555 Invoices");

    const Conversion mail(Close());
    EXPECT_EQ(mail.Items(), expected);
    EXPECT_THAT(mail.TextOf("~VIM6.HIL"), ElementsAre("  text 6"));
}

TEST_F(ItemStreamTest, RefusesWhatItCannotWriteWhole) {
    // Refusing the first allocation must make the opening fail without leaving a file behind.
    brackle::RefuseAllocation(1);
    EXPECT_FALSE(stream.OpenItemStream(70));
    EXPECT_THAT(directory.List(), ElementsAre());

    ASSERT_TRUE(stream.OpenItemStream(70));
    const Records definition = Define(7, {.justify = kFull});
    // The first four bytes are the record's header, which the stream fills in itself: the question
    // marks must not reach the file.
    EXPECT_EQ(stream.PutRecord(Signature::ParagraphDefinition, formats::TextBytes("????" + definition.substr(4))),
              Status::Ok);
    EXPECT_EQ(stream.PutRecord(Signature::TableEnd), Status::RecordRefused);
    // A header of 4 bytes, a font of 4 and 63 of text make 71, one more than the buffer holds.
    EXPECT_EQ(stream.PutRecord(Signature::TextRun, {}, std::string(63, 'x')), Status::RecordRefused);
    EXPECT_EQ(stream.PutItemHeader(1, VimItemKind::TextItem, "", std::string(63, 'x')), nullptr);
    EXPECT_EQ(stream.AppendGraphicFile(directory.PathOf("MISSING")), Status::OpenFailed);
    // A graphic's file has 68 bytes before its raster, the leading word and 66 of headers, so 67
    // are one too few.
    EXPECT_EQ(stream.AppendGraphicFile(directory.Write("SHORT", Zeros(67))), Status::ReadFailed);
    // Only the definition remains, so a refused call leaves no part of its record or item header.
    EXPECT_EQ(Close(), definition);
}

TEST_F(ItemStreamTest, BoundsAGraphicsDisplaySize) {
    struct Case {
        int width, height, displayWidth, displayHeight, resized;
    };
    const auto graphic = [](const Case& c) {
        return Zeros(6) + Words({c.displayWidth, c.displayHeight}) + Zeros(12) + Words({c.resized}) + Zeros(26) +
               Words({c.width, c.height}) + Zeros(12) + std::string(101, 'r');
    };
    // 1000 by 500 grows twelvefold, as 13 times 1000 would pass 12240. 24480 is halved to 12240,
    // yet the height stays 1 instead of becoming 0. 765 by 4096 grows sixteenfold, and the height
    // of 65536 is cut to 65535, the most a word holds. The cases of width 640 and 0 keep the 7 by
    // 7 they came with.
    for (const Case& c : {Case{1000, 500, 12000, 6000, 1}, Case{640, 500, 7, 7, 0}, Case{0, 0, 7, 7, 0},
                          Case{24480, 1, 12240, 1, 1}, Case{765, 4096, 12240, 65535, 1}}) {
        ASSERT_TRUE(stream.OpenItemStream(44));
        EXPECT_EQ(stream.PutRecord(Signature::ParagraphStart), Status::Ok);
        // The record of 66 + 101 = 167 bytes passes through a buffer of 44, and its odd length
        // calls for a pad byte.
        EXPECT_EQ(stream.AppendGraphicFile(directory.Write("G", Stream(graphic({c.width, c.height, 7, 7, 0})))),
                  Status::Ok);
        EXPECT_EQ(Close(), Start() + Padded(graphic(c))) << c.width;
    }
}

}  // namespace
}  // namespace mailconv
