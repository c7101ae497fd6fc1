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
    formats::Append(file, formats::BytesOf(header));
    while (file.size() < size) file.push_back(file.size() % 251);
    file.resize(size);
    return file;
}

// `first` with another table, and the data of `second` behind it.
Bytes Joined(const std::vector<uint32_t>& offsets, const Bytes& first, const Bytes& second) {
    Bytes file = Dcx(offsets, sizeof(DcxHeader));
    for (const Bytes* part : {&first, &second}) formats::Append(file, std::span(*part).subspan(sizeof(DcxHeader)));
    return file;
}

class Merge : public ImagingTest {
protected:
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
    EXPECT_EQ(drive_.Read("TO"), Joined({4100, 9000, 30000, 50000, 65900}, three_, two_));

    EXPECT_EQ(APPENDDCX("C:\\FROM", "C:\\FROM"), 0);
    EXPECT_EQ(drive_.Read("FROM"), Joined({4100, 20000, 33333, 49233}, two_, two_));

    EXPECT_EQ(Run(Dcx(std::vector<uint32_t>(1020, 4100), 5000), three_), 0);
    EXPECT_EQ(formats::RecordAt<DcxHeader>(drive_.Read("TO")).PageCount(), 1023U);
}

TEST_F(Merge, LeavesTheDestinationAsItWasWhenItFails) {
    for (const Bytes& bad : {Dcx({4100}, 5000, 1234), Dcx({}, 4099), Dcx({4100, 100}, 5000), Dcx({4100, 5000}, 5000),
                             Dcx(std::vector<uint32_t>(1021, 4100), 5000)}) {
        EXPECT_EQ(Run(bad, three_), 1);
        EXPECT_EQ(drive_.Read("TO"), three_);
        EXPECT_EQ(Run(three_, bad), 1);
        EXPECT_EQ(drive_.Read("TO"), bad);
    }
    {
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
