/*
 * Looks up string resources by id, and runs the example program to compare its whole output.
 */
#include <gmock/gmock.h>

#include "resources/fenmoor.h"
#include "tests/support/shell.h"

namespace {

TEST(Strings, LoadByTheirIds) {
    const std::pair<uint16_t, const char*> cases[] = {
        {1, "IS_DBName"},    {37, "OCR"}, {47, ","}, {141, "\\"}, {183, " "}, {210, "TR:WH Image Processing Server"},
        {378, "IS_Subject"}, {65535, ""},
    };
    for (const auto& [id, text] : cases) EXPECT_STREQ(LOADSTRING(id).GET(), text) << id;
}

TEST(Strings, OnlyTwoIdsOfTheRangeAreUnused) {
    std::vector<int> unused;
    // The loop also takes in 0 and 379, the neighbours of the used ids 1 to 378. Within those only
    // 36 and 165 are empty.
    for (uint16_t id = 0; id <= 379; ++id) {
        if (*LOADSTRING(id).GET() == '\0') unused.push_back(id);
    }
    EXPECT_THAT(unused, testing::ElementsAre(0, 36, 165, 379));
}

// OutputOf throws on a nonzero exit code, so this checks success too.
TEST(Example, Runs) { EXPECT_EQ(support::OutputOf("'" EXAMPLE "'"), "Varnel Fax Server\n"); }

}  // namespace
