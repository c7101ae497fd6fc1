/*
 * Appends one DCX file to another with APPENDDCX and checks the destination byte for byte. Dcx
 * builds files with a chosen offset table and filler data, and Joined builds the result expected
 * of a merge. One test uses real pages instead, to show that they can still be decoded at their
 * new offsets. The failure tests require that the destination keeps its old contents.
 */
#include "tests/imaging/imaging_test.h"
#include "tests/support/file_size_limit.h"

namespace imaging {
namespace {

using formats::Bytes;
using formats::DcxHeader;

// The merge looks at no page, so any bytes will do for them.
Bytes Dcx(const std::vector<uint32_t>& offsets, size_t size, uint32_t magic = formats::kDcxMagic) {
    DcxHeader header{magic};
    std::copy(offsets.begin(), offsets.end(), header.pageOffsets.begin());
    Bytes file;
    // The filler below repeats every 251 bytes, so data that land in the wrong place differ,
    // unless they are off by a multiple of 251.
    formats::Append(file, formats::BytesOf(header));
    while (file.size() < size) file.push_back(file.size() % 251);
    // Cuts the header itself when the size is below its 4100 bytes.
    file.resize(size);
    return file;
}

// Read by hand: the little-endian offsets from byte 4 up to the first 0.
std::vector<uint32_t> PageOffsets(const Bytes& file) {
    std::vector<uint32_t> offsets;
    for (size_t at = 4; at < sizeof(DcxHeader); at += 4) {
        // The top byte is widened first, because a value of 80h or more shifted by 24 does not fit
        // an int.
        const uint32_t offset =
            file.at(at) | file.at(at + 1) << 8 | file.at(at + 2) << 16 | uint32_t{file.at(at + 3)} << 24;
        if (offset == 0) break;
        offsets.push_back(offset);
    }
    return offsets;
}

// `first` with another table, and the data of `second` behind it.
Bytes Joined(const std::vector<uint32_t>& offsets, const Bytes& first, const Bytes& second) {
    Bytes file = Dcx(offsets, sizeof(DcxHeader));
    for (const Bytes* part : {&first, &second}) formats::Append(file, std::span(*part).subspan(sizeof(DcxHeader)));
    return file;
}

class Merge : public ImagingTest {
protected:
    // Writes both files anew, so no call sees what an earlier one left.
    int16_t Run(const Bytes& source, const Bytes& destination) const {
        drive_.Write("FROM", source);
        drive_.Write("TO", destination);
        return APPENDDCX("C:\\FROM", "C:\\TO");
    }

    const Bytes three_ = Dcx({4100, 9000, 30000}, 50000);
    const Bytes two_ = Dcx({4100, 20000}, 33333);
};

TEST_F(Merge, MovesTheSourcesPagesBehindTheOldEnd) {
    EXPECT_EQ(Run(two_, three_), 0);
    // The source's data move from 4100 to 50000, so its offsets grow by 45900: 4100 becomes 50000
    // and 20000 becomes 65900.
    EXPECT_EQ(drive_.Read("TO"), Joined({4100, 9000, 30000, 50000, 65900}, three_, two_));

    // Source and destination are one file here, and its old data must be copied exactly once
    // although it grows meanwhile.
    EXPECT_EQ(APPENDDCX("C:\\FROM", "C:\\FROM"), 0);
    EXPECT_EQ(drive_.Read("FROM"), Joined({4100, 20000, 33333, 49233}, two_, two_));

    // 1020 + 3 pages just fill the table. The failure test below has one page more.
    EXPECT_EQ(Run(Dcx(std::vector<uint32_t>(1020, 4100), 5000), three_), 0);
    EXPECT_EQ(formats::RecordAt<DcxHeader>(drive_.Read("TO")).PageCount(), 1023U);
}

// A page that a table still names behind its ending 0 was taken out, and must not come back.
TEST_F(Merge, EndsTheTableBehindTheAppendedPages) {
    const Pictures pages{Picture::Scribble(200, 30), Picture::Scribble(300, 20, 2)};
    int16_t count = 0;
    for (const auto& [page, name] : {std::pair{pages[0], "C:\\TO"}, std::pair{pages[1], "C:\\FROM"}}) {
        WriteInput({page});
        ASSERT_EQ(CONVERTFILE("C:\\IN.TIF", name, kDcx, 0, &count, 1), 0) << Message();
    }
    Bytes destination = drive_.Read("TO");
    const uint32_t oldEnd = destination.size();
    // The table reads 4100, 0, 4100.
    const formats::Le<uint32_t> stale(4100);
    // The appended page takes the second entry, in place of the 0. Unless a new 0 is written
    // behind it, the stale third entry would count as a page again.
    std::copy_n(formats::BytesOf(stale).begin(), sizeof stale, destination.begin() + DcxHeader::EntryOffset(3));
    drive_.Write("TO", destination);

    EXPECT_EQ(APPENDDCX("C:\\FROM", "C:\\TO"), 0);
    const std::vector<uint32_t> offsets = PageOffsets(drive_.Read("TO"));
    ASSERT_THAT(offsets, testing::ElementsAre(4100, oldEnd));
    Pictures read;
    for (const uint32_t offset : offsets) {
        read.push_back(ReadWith("tail -c +" + std::to_string(offset + 1) + " TO | pcxtoppm").at(0));
    }
    EXPECT_EQ(read, pages);
}

TEST_F(Merge, LeavesTheDestinationAsItWasWhenItFails) {
    // In turn: a wrong magic number, a header one byte short, an offset inside the header, an
    // offset at the very end of the file, and 1021 pages, which with the other three make 1024.
    for (const Bytes& bad : {Dcx({4100}, 5000, 1234), Dcx({}, 4099), Dcx({4100, 100}, 5000), Dcx({4100, 5000}, 5000),
                             Dcx(std::vector<uint32_t>(1021, 4100), 5000)}) {
        EXPECT_EQ(Run(bad, three_), 1);
        EXPECT_EQ(drive_.Read("TO"), three_);
        EXPECT_EQ(Run(three_, bad), 1);
        EXPECT_EQ(drive_.Read("TO"), bad);
    }
    {
        // The old 50000 bytes fit but the 29233 to be added do not, so the merge fails while
        // writing and has to restore the old length.
        const support::FileSizeLimit full(60000);
        EXPECT_EQ(Run(two_, three_), 1);
    }
    EXPECT_EQ(APPENDDCX("C:\\NONE", "C:\\TO"), 1);
    EXPECT_EQ(drive_.Read("TO"), three_);
    EXPECT_EQ(APPENDDCX("C:\\FROM", "C:\\NONE"), 1);
    EXPECT_FALSE(drive_.Has("NONE"));
}

}  // namespace
}  // namespace imaging
