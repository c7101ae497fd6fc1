/*
 * Checks the reader that splits a stream into records, and the writing and recognition of font
 * codes. Walk puts the bytes into a file, runs the reader over it and keeps the final status with
 * each record handed over, so a test can tell how far reading got.
 */
#include <set>

#include "mailconv/records/reader.h"
#include "platform/brackle/brackle.h"
#include "tests/mailconv/conversion.h"

namespace mailconv {
namespace {

using namespace body;
using testing::ElementsAre;
using testing::Pair;

struct Walk {
    // The handler fails at a table's end.
    explicit Walk(const std::string& stream) {
        const support::ScratchDirectory directory;
        File file;
        Check(OpenExclusive(directory.Write("B.CD", stream), file));
        status = static_cast<int>(ReadCdStream(file, [&](const CdRecord& record) {
            // The record is stored before the failure is raised, so the one that stops the walk is
            // counted too.
            records.emplace_back(static_cast<int>(record.signature), formats::AsText(record.bytes));
            if (record.signature == Signature::TableEnd) Fail(Status::BadRecord);
        }));
    }

    int status;
    std::vector<std::pair<int, std::string>> records;
};

TEST(Reader, KnowsTheThreeHeaderFormsAndThePadByte) {
    // 70000 bytes are more than a 16-bit length can express, so this needs the long header.
    const Records large = LongRecord(0x94, Repeated("0123456789", 7000));
    // The lengths include the header: 3 covers two bytes and "a", and the "?" after it is padding
    // that no record contains. A length of zero yields an empty record and reading goes on. The
    // last record may lack its pad byte.
    const Walk walk(Words({0x0500}) + "\x81\3a?" + WordRecord(0x85, "bc") + large + Words({0xFF01, 0}) + "\x82\3z");
    EXPECT_EQ(walk.status, 0);
    EXPECT_THAT(walk.records, ElementsAre(Pair(0x81, "\x81\3a"), Pair(0xFF85, WordRecord(0x85, "bc")),
                                          Pair(0x94, large), Pair(0xFF01, ""), Pair(0x82, "\x82\3z")));
}

TEST(Reader, StopsAtTheFirstFailure) {
    EXPECT_EQ(Walk(Words({1})).status, 0);
    EXPECT_EQ(Walk(Words({2})).status, 0x602);
    // Each of these ends too early: within the leading word, before a length, and one byte short
    // of the stated 4.
    EXPECT_EQ(Walk("\1").status, 265);
    EXPECT_EQ(Walk(Stream("\x81")).status, 265);
    EXPECT_EQ(Walk(Stream("\x81\4a")).status, 265);

    const Walk stopped(Stream(Start() + TableEnd() + Start()));
    EXPECT_EQ(stopped.status, 13105);
    EXPECT_EQ(stopped.records.size(), 2);
}

TEST(Reader, TakesNoMemoryForALengthBeyondTheFile) {
    // The second allocation would be refused. That the refusal is still pending afterwards proves
    // the reader never asked for the 4 GB.
    brackle::RefuseAllocation(2);
    EXPECT_EQ(Walk(Stream(Words({0x94, 0xFFFF, 0xFFFF}))).status, 265);
    EXPECT_TRUE(brackle::RefusalPending());
    // The refusal has to be withdrawn, or it would strike a later test.
    brackle::RefuseAllocation(0);
}

TEST(FontCode, TellsTheColoursApartAndIsRecognised) {
    for (uint8_t attributes = 0; attributes < 8; ++attributes) {
        std::set<std::string> codes;
        for (uint8_t colour = 0; colour < 15; ++colour) {
            const std::string code = FontCode({.attributes = attributes, .colour = colour});
            // The result is the length of the code, or 0 where there is none.
            EXPECT_EQ(RecogniseFontCode(code), 4);
            codes.insert(code);
        }
        EXPECT_EQ(codes.size(), 15) << int{attributes};
    }
    EXPECT_EQ(RecogniseFontCode("^c7a"), 4);
    // The first digit ends at 7 and the second at F, in either case of letter, and both must be
    // there.
    for (const char* text : {"^C8A", "^CZ1", "^C7G", "^B70", "^C7"}) EXPECT_EQ(RecogniseFontCode(text), 0) << text;
}

}  // namespace
}  // namespace mailconv
