/*
 * Exercises global memory blocks, cooperative tasks, and Catch with Throw. The tests hang on
 * order: locks must be balanced before a block can grow, a task runs only when another gives way,
 * and a Throw is tied to the buffer of a Catch that is still active.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/windows/catch_throw.h"
#include "platform/windows/global_memory.h"
#include "platform/windows/tasks.h"

namespace win {
namespace {

TEST(GlobalMemory, ABlockMovesOnlyWhileItIsUnlocked) {
    const HGLOBAL handle = GlobalAlloc(4);
    auto* bytes = static_cast<char*>(GlobalLock(handle));
    std::memcpy(bytes, "abc", 4);
    // The block has four bytes, so offset 3 still belongs to it and offset 4 is already outside.
    EXPECT_EQ(GlobalHandle(bytes + 3), handle);
    EXPECT_EQ(GlobalHandle(bytes + 4), 0);
    EXPECT_EQ(GlobalLock(handle), bytes);
    EXPECT_EQ(GlobalFlags(handle), 2);

    GlobalUnlock(handle);
    // One of the two locks is left, so growing must fail and leave the block as it is.
    EXPECT_EQ(GlobalReAlloc(handle, 100'000), 0);
    GlobalUnlock(handle);
    ASSERT_EQ(GlobalReAlloc(handle, 100'000), handle);
    bytes = static_cast<char*>(GlobalLock(handle));
    EXPECT_STREQ(bytes, "abc");
    EXPECT_EQ(GlobalHandle(bytes + 99'999), handle);

    GlobalFree(handle);
    EXPECT_EQ(GlobalLock(handle), nullptr);
    EXPECT_EQ(GlobalHandle(bytes), 0);
}

TEST(Tasks, TakeTurnsOnlyWhenOneYields) {
    std::string trace;
    const auto twoTurns = [&](char name) {
        trace += name;
        Yield();
        trace += name;
    };
    {
        // Creating a task does not run it. The first Yield of the test runs a and then b up to
        // their own Yield, and leaving the scope lets both finish, which adds the last "ab".
        const Task first([&] { twoTurns('a'); });
        const Task second([&] { twoTurns('b'); });
        twoTurns('-');
    }
    EXPECT_EQ(trace, "-ab-ab");
}

TEST(CatchThrow, AThrowUnwindsToTheCatchOfItsBuffer) {
    const CATCHBUF outer{};
    const CATCHBUF inner{};
    bool catchingWhileUnwinding = true;
    const auto throwPastInner = [&] {
        // A shared_ptr made with a deleter calls it even for a null pointer, so this runs while
        // the stack unwinds.
        const std::shared_ptr<void> cleanup(nullptr, [&](void*) { catchingWhileUnwinding = IsCatching(outer); });
        Throw(outer, 7);
    };
    const auto work = [&] {
        EXPECT_TRUE(IsCatching(outer));
        const Task other([&] { EXPECT_FALSE(IsCatching(outer)); });
        Yield();
        // The failure is recorded only once its message is complete, so a Throw that passes the
        // inner Catch leaves none.
        ADD_FAILURE() << "the inner Catch took " << Catch(inner, throwPastInner);
    };

    EXPECT_EQ(Catch(outer, work), 7);
    EXPECT_FALSE(catchingWhileUnwinding);
    EXPECT_FALSE(IsCatching(outer));
    EXPECT_EQ(Catch(outer, [] {}), 0);
}

}  // namespace
}  // namespace win
