/*
 * Calls the library's entry point with bodies from memory and from files, and checks result codes,
 * output paths and what is left on disk. The fixture works inside a scratch directory, because a
 * body in memory is converted in the current one. Later tests make files, disk space or
 * allocations fail on purpose, and expect an error code and no leftover output each time.
 */
#include <filesystem>

#include "platform/brackle/brackle.h"
#include "tests/mailconv/conversion.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/shell.h"

namespace body {
namespace {

using support::FileSizeLimit;
using testing::ElementsAre;

class Entry : public testing::Test {
protected:
    Entry() { std::filesystem::current_path(directory.path()); }
    // Leaves the scratch directory before the members are destroyed, since this body runs ahead of
    // their destructors.
    ~Entry() override { std::filesystem::current_path(home); }

    int ConvertFile(const std::string& path) { return Convert("S", {.path = path.c_str()}, listPath); }
    // Fills the size and data and leaves the path unset, while ConvertFile does the opposite.
    int ConvertMemory(const std::string& bytes) {
        return Convert("S", {static_cast<uint32_t>(bytes.size()), bytes.data()}, listPath);
    }

    // Member initialisers run before the constructor's body, so this still records the directory
    // the process started in.
    const std::filesystem::path home = std::filesystem::current_path();
    const support::ScratchDirectory directory;
    const std::string hello = Stream(Text("hello"));
    std::string listPath;
};

TEST_F(Entry, ABodyInMemoryIsConvertedInTheCurrentDirectory) {
    EXPECT_EQ(CDISREALMOSSWICK(), 1);
    ASSERT_EQ(ConvertMemory(hello), 0);
    // Both backslashes are really there: the raw string holds two, as does the escaped text below.
    // In the list line, 1 is the kind of a text item and the subject serves as its title.
    EXPECT_EQ(listPath, R"(.\\~VIMOUT.HLT)");
    EXPECT_THAT(directory.List(), ElementsAre("~VIM1.HIL", "~VIMOUT.HLT"));
    EXPECT_EQ(directory.ReadText("~VIMOUT.HLT"), ".\\\\~VIM1.HIL;1;S\r\n");
    EXPECT_EQ(directory.ReadText("~VIM1.HIL"), "^B70\r\n  hello\r\n");
}

TEST_F(Entry, TheWorkDirectoryIsThatOfTheBody) {
    directory.UseAsDrive();
    directory.Write("MAIL/IN/B.CD", hello);
    directory.Write("B.CD", hello);
    const std::pair<const char*, const char*> cases[] = {
        {R"(C:\mail\in\b.cd)", R"(C:\mail\in\~VIMOUT.HLT)"},
        {R"(MAIL\IN\B.CD)", R"(MAIL\IN\~VIMOUT.HLT)"},
        {"./B.CD", "./~VIMOUT.HLT"},
        {"B.CD", R"(.\\~VIMOUT.HLT)"},
    };
    for (const auto& [bodyPath, expected] : cases) {
        EXPECT_EQ(ConvertFile(bodyPath), 0);
        EXPECT_EQ(listPath, expected);
    }
    // The first two cases name the same directory. The second finds ~VIM1.HIL there and takes
    // number 2, while the list is written anew and holds one line.
    EXPECT_EQ(directory.ReadText("MAIL/IN/~VIMOUT.HLT"), "MAIL\\IN\\~VIM2.HIL;1;S\r\n");
}

TEST_F(Entry, ItemPathsHaveAtMostAHundredCharacters) {
    // With 90 characters, a slash and "~VIM1.HIL" the path has exactly 100. One more 'd' makes
    // 101, and so does the longer name "GRF001.TIF". The list path may be longer: 90 + 1 + 11,
    // plus the terminator, fills its buffer.
    const std::string longest(90, 'd');
    directory.Write(longest + "/B", hello);
    directory.Write(longest + "/IMAGE", Stream(Tiff("II")));
    directory.Write(longest + "d/B", hello);
    EXPECT_EQ(ConvertFile(longest + "d/B"), 22);
    EXPECT_EQ(ConvertFile(longest + "/IMAGE"), 22);
    EXPECT_EQ(ConvertFile(longest + "/B"), 0);
    EXPECT_EQ(listPath.size() + 1, MOSSWICK_LIST_PATH_SIZE);
}

TEST_F(Entry, FilesThatCannotBeOpenedOrCreated) {
    EXPECT_EQ(ConvertFile("MISSING.CD"), 22);
    // A directory under the name of an output file keeps that file from being created. These
    // directories stay for the following steps, so the fax bitmap fails with 1 although the list,
    // whose own code is 22, is blocked as well.
    directory.MakeDirectory("~VIMOUT.HLT");
    EXPECT_EQ(ConvertMemory(hello), 22);
    directory.MakeDirectory("FAXFILE.PCX");
    EXPECT_EQ(ConvertMemory(Stream(FaxItem("5") + OneByteBitmap(0))), 1);
    EXPECT_THAT(directory.List(), ElementsAre("FAXFILE.PCX", "~VIMOUT.HLT"));
    directory.MakeDirectory("~VIMBUF.CD");
    EXPECT_EQ(ConvertMemory(hello), 22);
}

TEST_F(Entry, AFullDiskFailsTheConversionAndLeavesNothing) {
    // Each case passes 500 bytes at a different place. The rows need 128 bytes of header and one
    // for each of 400 rows, 528 in all. The palette case gets through its header and row, and goes
    // over with the 768 bytes of colours.
    const std::pair<const char*, Records> cases[] = {
        {"text", Text(std::string(600, 'x'))},
        {"TIFF", Tiff(Zeros(600))},
        {"rows", FaxItem("5") + Bitmap(8, 400, 1) + Segment(400, Repeated("\xC1x", 400))},
        {"palette", Bitmap(1, 1, 8, 2) + Segment(1, "\xC1x") + Colours("")},
        {"list", Repeated(FaxItem(std::string(60, 't')), 10)},
    };
    for (const auto& [name, records] : cases) {
        directory.Write("B.CD", Stream(records));
        // The temporary lives until the end of the full expression, so it covers the conversion
        // but not the writing of B.CD above.
        const int result = (FileSizeLimit(500), ConvertFile("B.CD"));
        EXPECT_EQ(result, 1) << name;
        EXPECT_THAT(directory.List(), ElementsAre("B.CD")) << name;
    }
    // The body has 16 bytes, so even 5 are too few for it. In memory it fails with 27, not with
    // the 1 of the cases above.
    const int result = (FileSizeLimit(5), ConvertMemory(hello));
    EXPECT_EQ(result, 27);
    EXPECT_THAT(directory.List(), ElementsAre("B.CD"));
}

TEST_F(Entry, EveryRefusedAllocationFailsTheConversionAndLeavesNothing) {
    const Records everything = Paragraph({.justify = kFull}) + Text(std::string(5000, 'x')) + Tiff("II") +
                               OneByteBitmap(0) + Table() + Cell(0, 0, 9) + Paragraph() + Text(std::string(99, 'y')) +
                               TableEnd() + FaxItem(std::string(99, 't')) + OneByteBitmap(0);
    const Conversion mail;
    unsigned refused = 0;
    int result = 1;
    // Refuses the first allocation, then the second, and so on. A refusal still pending after a
    // run means that the conversion made fewer allocations than that, so it must have succeeded
    // and the loop ends. A result of 0 with the refusal used up also ends it, and is caught by the
    // second check below.
    while (result == 1 && !brackle::RefusalPending()) {
        brackle::RefuseAllocation(++refused);
        result = mail.Run(everything);
    }
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(brackle::RefusalPending()) << "a refusal went unnoticed";
    EXPECT_GT(refused, 12);
    // Withdraws the refusal that is still pending, which would otherwise hit a later allocation.
    brackle::RefuseAllocation(0);
}

TEST_F(Entry, ASmallBodyCannotFillTheDisk) {
    // About 30,000 bytes of body ask for 30,000 line breaks, each with a huge spacing, inside a
    // wide cell.
    const Records endlessSpacing = Paragraph({.lineSpacing = 30000}) + Text(std::string(30000, '\n'));
    EXPECT_EQ(Conversion().Run(Table() + Cell(0, 0, 70) + endlessSpacing), 1);
}

TEST_F(Entry, TheExampleProgramPrintsTheList) {
    directory.Write("body.cd", Stream(Text("hello") + Tiff("II")));
    EXPECT_EQ(support::OutputOf("'" MAIL_EXAMPLE "' body.cd Greetings"),
              "./~VIM1.HIL;1;Greetings\r\n./GRF001.TIF;3;GRF001.TIF\r\n");
    EXPECT_EQ(support::RunCommand("'" MAIL_EXAMPLE "' missing.cd 2>&1").exitCode, 1);
}

}  // namespace
}  // namespace body
