/*
 * Exercises the allocators from global blocks through packed sub-heaps to operator new, and then
 * the codes they raise on failure. The fixture counts global blocks and collects message boxes, so
 * a test has to free what it takes and read the boxes it causes. The failure cases form a table
 * that is run with boxes shown and again with them off, to compare what is shown with what is
 * thrown.
 */
#include <dlfcn.h>

#include <cstring>
#include <functional>
#include <regex>

#include "tests/assets/asset_test.h"

namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

using GlobalBlock = AssetTest;
using SubHeap = AssetTest;
using New = AssetTest;
using Failure = AssetTest;

TEST_F(GlobalBlock, KeepsItsBytesThroughResizesThatWorkOrFail) {
    const uint16_t handle = GLOBALMEMALLOC(4);
    std::memcpy(GLOBALMEMLOCK(handle), "abc", 4);
    // The running task holds the lock itself, so waiting for it could never end.
    EXPECT_EQ(GLOBALMEMLOCK(handle), nullptr) << "its own lock";
    GLOBALMEMUNLOCK(handle);

    // 65500 bytes is the limit. One byte more still returns the handle but changes nothing, as the
    // size read below shows.
    EXPECT_EQ(GLOBALMEMREALLOC(handle, 65500), handle);
    EXPECT_EQ(GLOBALMEMREALLOC(handle, 65501), handle);
    // From size 0 on every request is refused, so even shrinking to 10 bytes fails.
    win::SetMemoryShortage({.refuseFromSize = 0});
    EXPECT_EQ(GLOBALMEMREALLOC(handle, 10), 0);

    EXPECT_EQ(GLOBALMEMGETSIZE(handle), 65500);
    const char* bytes = GLOBALMEMLOCK(handle);
    EXPECT_STREQ(bytes, "abc");
    EXPECT_EQ(GLOBALMEMGETHANDLE(bytes + 100), handle);
    // No free follows: a resize to 0 has to release the block, or the fixture would count it as
    // left behind.
    EXPECT_EQ(GLOBALMEMREALLOC(handle, 0), 0);
}

TEST_F(GlobalBlock, ALockWaitsForAnotherTaskUnlessThatHasEnded) {
    const uint16_t handle = GLOBALMEMALLOC(10);
    char* text = GLOBALMEMLOCK(handle);
    {
        const win::Task reader([&] { EXPECT_STREQ(GLOBALMEMLOCK(handle), "done"); });
        // The reader gets turns while the block is locked. If its lock did not wait, it would
        // compare the text before it is written.
        win::Yield();
        win::Yield();
        std::memcpy(text, "done", 5);
        GLOBALMEMUNLOCK(handle);
    }
    // The reader ended without unlocking, so this call gives up with null instead of waiting for
    // it.
    EXPECT_EQ(GLOBALMEMLOCK(handle), nullptr);
    GLOBALMEMFREE(handle);
}

TEST_F(SubHeap, PacksBlocksAndReusesOnlyTheNewest) {
    char* first = LOCALMEMALLOC(100);
    char* second = LOCALMEMALLOC(100);
    // Two bytes precede each block, so 100 bytes take up 102.
    EXPECT_EQ(second - first, 102);
    std::memset(second, 'x', 100);
    LOCALMEMFREE(second);
    EXPECT_EQ(LOCALMEMALLOC(50), second);
    // The new block is cleared for its own 50 bytes only; the next byte still holds the old x.
    EXPECT_EQ(std::string(second, 51), std::string(50, '\0') + "x");

    LOCALMEMFREE(first);
    // Fills a sub-heap of 64000 bytes: 102 and 52 for the first two blocks, then two bytes before
    // this block and two before the empty one. The space of the freed first block is not used
    // again, as it is not the newest.
    char* third = LOCALMEMALLOC(64000 - 102 - 52 - 2 - 2);
    EXPECT_EQ(third - second, 52);
    char* emptyAtTheEnd = LOCALMEMALLOC(0);
    EXPECT_EQ(emptyAtTheEnd - first, 63998);
    for (char* block : {second, third, emptyAtTheEnd}) LOCALMEMFREE(block);
}

TEST_F(SubHeap, MoreAreMadeAsTheyFill) {
    std::vector<char*> blocks(25);
    // With its two leading bytes each block fills a whole sub-heap, so 25 of them need 25.
    for (char*& block : blocks) ASSERT_NE(block = LOCALMEMALLOC(63998), nullptr);
    for (char* block : blocks) LOCALMEMFREE(block);
}

TEST_F(SubHeap, ABadFreeIsShownAndChangesNothing) {
    char* freed = LOCALMEMALLOC(10);
    // The first block takes 12 bytes and this one 2 + 63986, which makes 64000: the sub-heap is
    // full to its last byte.
    char* live = LOCALMEMALLOC(63986);
    std::memset(live, 'x', 63986);
    std::memcpy(freed, "text", 5);
    LOCALMEMFREE(freed);

    // The captions give the offset of the two bytes before each pointer. The data of live starts
    // at 14, so live + 6 gives 14 + 6 - 2 = 18, or 0012, and live + 63985 gives f9fd, three bytes
    // before the end. For freed - 2 the offset wraps to fffe.
    for (char* pointer : {freed, live + 6, live + 63985, freed - 2}) LOCALMEMFREE(pointer);

    const auto caption = [](const std::string& offset, std::string dump) {
        dump.resize(50, ' ');
        return AllOf(MatchesRegex("[0-9a-f]{4}:.*"), testing::EndsWith(":" + offset + " : " + dump));
    };
    const char* bad = "Attempt to free a bad pointer, or memory overrun occured";
    EXPECT_THAT(TakeBoxes(),
                ElementsAre(Box(caption("0000", "\xFF\xFFtext"), "Attempt to delete the same memory block twice"),
                            Box(caption("0012", std::string(50, 'x')), bad), Box(caption("f9fd", "xxx"), bad),
                            Box(caption("fffe", ""), bad)));
    EXPECT_EQ(std::string(live, 63986), std::string(63986, 'x'));
    LOCALMEMFREE(live);
}

TEST_F(New, IsAlignedAndRecordsThePaddedSize) {
    AssetBlock block;
    // Three bytes leave the next free position odd, so the alignment below cannot come about by
    // luck.
    char* odd = LOCALMEMALLOC(3);
    const std::pair<size_t, uint16_t> sizes[] = {{0, 16}, {3, 19}, {4, 4}, {63998, 63998}};
    for (const auto& [asked, recorded] : sizes) {
        const void* memory = operator new(asked, &block);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % alignof(std::max_align_t), 0);
        EXPECT_EQ(RecordOf(memory).size, recorded);
    }
    LOCALMEMFREE(odd);
}

TEST_F(New, LeavesTheProgramsOwnAllocatorAlone) {
    // If the library had replaced the program's operator new, this megabyte would come from its
    // global blocks and be counted.
    const std::vector<char> megabyte(1 << 20);
    EXPECT_EQ(GlobalBlocksInUse(), 0);

    // A sanitizer puts its own forms before every library's, so the test above would pass regardless: look for them.
    Dl_info library{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&LOCALMEMALLOC), &library), 0);
    // RTLD_NOLOAD gives a handle to the library that is already loaded; it still has to be closed.
    void* const handle = dlopen(library.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    for (const char* name : {"_Znwm", "_Znam", "_ZdlPv", "_ZdaPv", "_ZdlPvm", "_ZdaPvm", "_ZnwmRKSt9nothrow_t",
                             "_ZnwmSt11align_val_t", "_ZdlPvSt11align_val_t"}) {
        Dl_info found{};
        // dlsym also searches the library's dependencies, so finding a name proves nothing. dladdr
        // tells which file defines it.
        if (const void* form = dlsym(handle, name); form && dladdr(form, &found)) {
            EXPECT_STRNE(found.dli_fname, library.dli_fname) << name;
        }
    }
    dlclose(handle);
}

#ifndef __clang__  // It has no -fcheck-new.
TEST_F(New, ConstructsNothingWithoutMemory) {
    win::SetMemoryShortage({.refuseFromSize = 0});
    // With -fcheck-new the compiler tests the result of operator new for null before it runs the
    // constructor.
    EXPECT_EQ(new Skein, nullptr);
}
#endif

struct FailureCase {
    std::function<bool()> succeeds;
    std::string raises;  ///< As code@line, when nothing is caught.
    win::MemoryShortage shortage;
};

std::vector<FailureCase> FailureCases() {
    const win::MemoryShortage refused{.refuseFromSize = 1000};
    const win::MemoryShortage discarded{.discardNewBlocks = true};
    // Static, because the lambdas use it after this function has returned.
    static char foreign;
    return {
        {[] { return GLOBALMEMALLOC(0); }, "690@52 "},
        {[] { return GLOBALMEMALLOC(65501); }, "315@58 "},
        {[] { return GLOBALMEMALLOC(1000); }, "690@76 ", refused},
        {[] { return GLOBALMEMREALLOC(0, 65501); }, "315@116 "},
        {[] { return GLOBALMEMREALLOC(0, 10); }, "690@130 "},
        {[] { return GLOBALMEMLOCK(0); }, "690@140 "},
        {[] { return GLOBALMEMLOCK(0xFFFF); }, "690@191 "},
        {[] { return GLOBALMEMGETHANDLE(&foreign); }, "690@248 "},
        {[] { return GLOBALPTRALLOC(0); }, "690@262 "},
        {[] { return GLOBALPTRALLOC(65501); }, "315@268 "},
        {[] { return GLOBALPTRALLOC(1000); }, "690@277 ", refused},
        {[] { return GLOBALPTRALLOC(1000); }, "690@284 ", discarded},
        {[] { return LOCALMEMALLOC(63999); }, "263@340 690@341 "},
        {[] { return LOCALMEMFREE(&foreign), false; }, "312@366 "},
        {[] { return LOCALMEMALLOC(1); }, "(690@277 263@409 690@410 ){10,}263@340 690@341 ", refused},
        {[] { return ASSETNEW(0x10010); }, "263@340 690@341 276@552 690@553 "},
    };
}

std::string RaisesShown(const std::vector<win::Message>& boxes) {
    const std::regex form(R"(code (..):(..)\)\s+from\tfile j:\\src\\memory\s+line (\d+))");
    std::string raises;
    for (const win::Message& box : boxes) {
        std::smatch parts;
        EXPECT_TRUE(std::regex_search(box.text, parts, form)) << box.text;
        // The code is shown as two hexadecimal bytes: 02:b2 becomes 02b2, which is 690.
        raises += std::to_string(std::stoi(parts.str(1) + parts.str(2), nullptr, 16)) + "@" + parts.str(3) + " ";
    }
    return raises;
}

TEST_F(Failure, RaisesItsCodesWithTheirLines) {
    Skein session;
    session.SETEXCEPTIONMODE(kRaiseFaults | kRaiseNoMemory);
    AssetBlock block;
    for (const FailureCase& each : FailureCases()) {
        win::SetMemoryShortage(each.shortage);
        ASSETMANAGERSHOWMESSAGES(1);
        // Outside win::Catch nothing can be thrown, so the call shows its codes and comes back
        // with a failure.
        EXPECT_FALSE(each.succeeds());
        const std::string raises = RaisesShown(TakeBoxes());
        // A pattern rather than a text, since one case allows ten or more rounds of the same three
        // codes.
        EXPECT_THAT(raises, MatchesRegex(each.raises));

        ASSETMANAGERSHOWMESSAGES(0);
        // The first code raised is the one thrown: stoi stops at the @, so "263@340 690@341 "
        // gives 263.
        EXPECT_EQ(win::Catch(block.QCATCHBUF(), each.succeeds), std::stoi(raises));
    }
}

TEST_F(Failure, IsThrownOnlyWhenTheSessionAsksForIt) {
    AssetBlock block;
    // This size raises 263 and then 690, so the result tells which of the two the mode lets
    // through.
    const auto thrown = [&] { return win::Catch(block.QCATCHBUF(), [] { EXPECT_EQ(LOCALMEMALLOC(63999), nullptr); }); };
    EXPECT_EQ(thrown(), 0);
    Skein session;
    EXPECT_EQ(thrown(), 263);
    session.SETEXCEPTIONMODE(2);
    EXPECT_EQ(thrown(), 690);
    session.SETEXCEPTIONMODE(0);
    EXPECT_EQ(thrown(), 0);
}

}  // namespace
