/*
 * Checks the numbering of classes, the table of allocation records and the leak report built from
 * both. Many tests enter records directly instead of allocating, which lets them choose addresses,
 * sizes and classes. Such records have to be deleted by the test.
 */
#include <array>

#include "tests/assets/asset_test.h"

namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

using Classes = AssetTest;
using Tracking = AssetTest;

TEST_F(Classes, AreNumberedFromFourUntilTheLibraryExits) {
    EXPECT_EQ(QASSETCLASSNAMES(), 0);
    EXPECT_STREQ(QASSETCLASSNAME(2), "AssetBlock");
    EXPECT_EQ(ASSETCLASSREGISTER(nullptr), 0);

    // The string is gone after this line, so the library must keep its own copy of the name to
    // return it below.
    EXPECT_EQ(ASSETCLASSREGISTER(std::string("Page").c_str()), 4);
    // Case counts: this is a second class.
    EXPECT_EQ(ASSETCLASSREGISTER("page"), 5);
    EXPECT_EQ(ASSETCLASSREGISTER("Page"), 4);
    EXPECT_EQ(ASSETCLASSREGISTER("Skein"), 3);
    win::SetMemoryShortage({.refuseFromSize = 0});
    EXPECT_EQ(ASSETCLASSREGISTER("Refused"), 0);
    win::SetMemoryShortage({});
    // The count equals the highest number given out, 5, and the refused name did not use one up.
    EXPECT_EQ(QASSETCLASSNAMES(), 5);
    EXPECT_STREQ(QASSETCLASSNAME(4), "Page");
    EXPECT_STREQ(QASSETCLASSNAME(6), "(no such class)");

    EXPECT_EQ(WEP(), 1);
    EXPECT_STREQ(QASSETCLASSNAME(4), "(no such class)");
    EXPECT_EQ(ASSETCLASSREGISTER("Skein"), 4) << "the first name is compared with nothing";
}

TEST_F(Tracking, FindsTheNewestRecordAtAnAddressOrFourBytesOff) {
    char memory[32];
    ASSETMANAGERNEW(memory + 8, 10, 0, nullptr);
    ASSETMANAGERNEW(memory + 16, 20, 0, nullptr);

    // Positions count from 1 for the oldest record. Offset 12 lies four bytes from both records
    // and yields the newer, 2; offset 10 is two bytes from the first and yields none.
    const std::pair<int, uint32_t> positions[] = {{0, 0}, {4, 1}, {8, 1}, {10, 0}, {12, 2}, {20, 2}, {24, 0}};
    for (const auto& [offset, position] : positions) EXPECT_EQ(ASSETMANAGERFIND(memory + offset, nullptr), position);

    EXPECT_EQ(ASSETMANAGERDELETE(memory + 8), 1);
    // The later record moves down to fill the gap.
    EXPECT_EQ(ASSETMANAGERFIND(memory + 16, nullptr), 1);
    EXPECT_EQ(ASSETMANAGERDELETE(memory + 16), 1);
    // Deleting an address without a record gives 1 as well.
    EXPECT_EQ(ASSETMANAGERDELETE(memory + 16), 1);
}

TEST_F(Tracking, AConstructorCompletesTheRecordOfItsAllocation) {
    AssetBlock block;
    char memory[32];
    auto* inside = reinterpret_cast<BaseAsset*>(memory + 4);
    auto* apart = reinterpret_cast<BaseAsset*>(memory + 16);
    ASSETMANAGERNEW(memory, 10, 0, nullptr);
    // Four bytes past the allocation still matches it: the record takes over this address and
    // class 7 and keeps its size of 10. The second call, with class 8, changes nothing.
    ASSETMANAGERCONSTRUCT(inside, 7);
    ASSETMANAGERCONSTRUCT(inside, 8);
    // No allocation lies here, so a new record is made, owned by the current block.
    ASSETMANAGERCONSTRUCT(apart, 9);

    EXPECT_THAT(RecordOf(memory), FieldsAre(inside, nullptr, win::GetCurrentTask(), 10, 7, 1));
    EXPECT_THAT(RecordOf(apart), FieldsAre(apart, &block, win::GetCurrentTask(), 4, 9, 0));
    EXPECT_EQ(ASSETMANAGERDESTROY(inside), 1);
    // The result tells an object that was allocated, 1, from one that was not, 0.
    EXPECT_EQ(ASSETMANAGERDESTROY(apart), 0);
}

TEST_F(Tracking, AFullTableLosesOnlyTheNewRecord) {
    const Skein session;
    AssetBlock block;
    void* last = nullptr;
    // The session and the block have records already, so 3636 more bring the table to 3638.
    for (int records = 2; records < 3638; ++records) last = operator new(4, &block);
    EXPECT_EQ(ASSETMANAGERFIND(last, nullptr), 3638);

    EXPECT_EQ(win::Catch(block.QCATCHBUF(), [&] { new (&block) int; }), 315);
    // Outside win::Catch the same failure costs only the record: the memory is still handed out
    // and can be deleted.
    void* untracked = ASSETNEW(4);
    ASSERT_NE(untracked, nullptr);
    EXPECT_FALSE(IsTracked(untracked));
    ASSETDELETE(untracked);
}

TEST_F(Tracking, TheTableSurvivesARefusedResize) {
    void* first = ASSETNEW(10);
    void* second = ASSETNEW(20);
    // The shortage lasts to the end, so the table cannot grow for a third record, and the deletes
    // must remove the right one without any new memory.
    win::SetMemoryShortage({.refuseFromSize = 0});
    void* untracked = ASSETNEW(30);
    EXPECT_FALSE(IsTracked(untracked));
    ASSETDELETE(first);
    EXPECT_FALSE(IsTracked(first));
    EXPECT_EQ(RecordOf(second).size, 20);
    ASSETDELETE(second);
    ASSETDELETE(untracked);
}

/// Its records live outside the sub-heaps and go when the test ends.
class LeakReport : public AssetTest {
protected:
    ~LeakReport() override {
        // Slots that were never used are included, as deleting an absent record does no harm. This
        // runs before the base class looks for leftovers.
        for (auto& leak : memory_) ASSETMANAGERDELETE(&leak);
    }

    void Leak(uint16_t size, uint16_t classIndex) { ASSETMANAGERNEW(&memory_.at(used_++), size, classIndex, nullptr); }

    void ExpectReport(const std::string& lines) {
        // Deleting a session from the heap is what shows the report.
        delete new Skein;
        EXPECT_THAT(TakeBoxes(), ElementsAre(Box("Memory leak!", "Session did not free the following:\r\n" + lines)));
    }

private:
    // Eight bytes apart, so a lookup that accepts four bytes either way cannot hit a neighbour.
    std::array<uint64_t, 8> memory_{};
    size_t used_ = 0;
};

TEST_F(LeakReport, SumsUpEachClassOfTheRunningTask) {
    const uint16_t page = ASSETCLASSREGISTER("Page");
    const win::Task other([&] { Leak(1000, page); });
    win::Yield();
    Leak(5, page + 1);
    delete new Skein;
    // One record belongs to another task and the other has a class number that is not registered,
    // so there is nothing to report.
    EXPECT_THAT(TakeBoxes(), IsEmpty());

    Leak(60000, page);
    Leak(16, kUnknownClass);
    Leak(20000, page);
    { const Skein onStack; }
    // The two pages add up to 80000, more than 16 bits hold. The session on the stack showed no
    // box of its own.
    ExpectReport("\t1 \"unknown\" (size 16)\r\n\t2 \"Page\" (size 80000)\r\n");
}

TEST_F(LeakReport, ListsWhatTheAllocatorsGaveTheSessionsTask) {
    const uint16_t page = ASSETCLASSREGISTER("Page");
    auto* session = new Skein;
    void* const blocks[] = {operator new(10, page, nullptr), ASSETNEW(16), operator new(20, page, nullptr)};
    delete session;
    EXPECT_THAT(TakeBoxes(), ElementsAre(Box("Memory leak!",
                                             "Session did not free the following:\r\n\t1 \"unknown\" (size 16)\r\n"
                                             "\t2 \"Page\" (size 30)\r\n")));
    for (void* block : blocks) ASSETDELETE(block);
}

TEST_F(LeakReport, ListsBuiltInClassesOnlyOnceAClassIsRegistered) {
    Leak(24, kBaseAssetClass);
    // The box still appears, but without lines.
    ExpectReport("");
    ASSETCLASSREGISTER("Page");
    ExpectReport("\t1 \"BaseAsset\" (size 24)\r\n");
}

TEST_F(LeakReport, LeavesOutLinesBeyond255Characters) {
    // The heading takes 37 characters, the text before the name 4 and the text after it 12: with
    // 202 that makes exactly 255. One more and the line is left out, while the next one is still
    // tried.
    const std::string longestThatFits(202, 'y');
    Leak(1, ASSETCLASSREGISTER(std::string(203, 'x').c_str()));
    Leak(2, ASSETCLASSREGISTER(longestThatFits.c_str()));
    ExpectReport("\t1 \"" + longestThatFits + "\" (size 2)\r\n");
}

}  // namespace
