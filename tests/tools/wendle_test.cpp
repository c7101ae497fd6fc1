#include <gmock/gmock.h>

#include <cstring>

#include "tests/support/scratch.h"
#include "tests/support/shell.h"
#include "tests/tools/resident_driver.h"

namespace {

using support::ResidentDriver;
using testing::ElementsAre;
using testing::FieldsAre;

constexpr uint8_t kWendlesId = 0xCB;
const std::string kNotInstalled = "CAS Driver NOT Installed\nCAS Driver NOT Installed\n";

class Wendle : public testing::Test {
protected:
    Wendle() { drive_.UseAsDrive(); }

    void Put(size_t offset, const std::string& bytes) { std::memcpy(&block_[offset], bytes.data(), bytes.size()); }

    support::ScratchDirectory drive_;
    ResidentDriver::ExternalData block_{};
};

TEST_F(Wendle, ShowsTheVersionPathAndCsidOfTheDriverOnItsId) {
    Put(0, {1, 13});
    Put(2, "C:\\FAX\\QUEUE\\");
    Put(128, "+1 555 0100");
    const ResidentDriver driver(drive_.path(), kWendlesId, block_);

    EXPECT_THAT(support::RunCommand("'" WENDLE "'"),
                FieldsAre(0, "CAS Information\nVersion 1.13\nPath: C:\\FAX\\QUEUE\\\n CSID: +1 555 0100\n"));
    EXPECT_THAT(driver.calls(), ElementsAre(0xCB00, 0xCB0E));
}

TEST_F(Wendle, EndsTextsWithoutANulAtTheirFields) {
    Put(0, {2, 0});
    Put(2, std::string(126, 'p') + std::string(21, 'c') + "\xCB" + "T");
    const ResidentDriver driver(drive_.path(), kWendlesId, block_);

    EXPECT_THAT(support::RunCommand("'" WENDLE "'"),
                FieldsAre(0, "CAS Information\nVersion 2.0\nPath: " + std::string(126, 'p') +
                                 "\n CSID: " + std::string(21, 'c') + "\n"));
}

TEST_F(Wendle, FindsNoDriverOnAnotherIdOrWhenNoneIsThere) {
    {
        const ResidentDriver elsewhere(drive_.path(), kWendlesId + 1, block_);
        EXPECT_THAT(support::RunCommand("'" WENDLE "'"), FieldsAre(0, kNotInstalled));
        EXPECT_THAT(elsewhere.calls(), testing::IsEmpty());
    }
    EXPECT_THAT(support::RunCommand("'" WENDLE "'"), FieldsAre(0, kNotInstalled));
}

}  // namespace
