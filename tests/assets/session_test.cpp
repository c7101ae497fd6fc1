/*
 * Checks the byte comparisons and how sessions relate to tasks: each task finds its own session,
 * up to a fixed number of them.
 */
#include <deque>
#include <memory>

#include "tests/assets/asset_test.h"

namespace {

using Session = AssetTest;

TEST_F(Session, ComparisonsTakeBytesUnsignedAndInMemoryOrder) {
    // The first bytes decide, 0 against 255. Signed bytes or little-endian words would give the
    // opposite result.
    EXPECT_EQ(BSHCOMP1("\x00\x01\0\0", "\xFF\x00\0\0"), -1);
    EXPECT_EQ(BSHCOMP1("abcdX", "abcdA"), 0);
    EXPECT_EQ(BSHCOMP2("abcdXfgh", "abcdAfgh"), 1);
    EXPECT_EQ(BSHCOMP2("abcdefghX", "abcdefghA"), 0);
}

TEST_F(Session, EveryTaskFindsItsOwn) {
    // So many that the order of their handles' bytes differs from the order of the handles.
    std::deque<win::Task> tasks;
    for (int i = 0; i < 260; ++i) {
        tasks.emplace_back([] {
            EXPECT_EQ(GETCURRENTSKEIN(), nullptr);
            auto session = std::make_unique<Skein>();
            // Lets the other tasks open their sessions, so that many exist at once before each
            // looks for its own.
            win::Yield();
            EXPECT_EQ(GETCURRENTSKEIN(), session.get());
            session.reset();
            EXPECT_EQ(GETCURRENTSKEIN(), nullptr);
        });
    }
}

TEST_F(Session, CountsItsUsage) {
    Skein session;
    session.INCREMENTUSAGE();
    session.INCREMENTUSAGE();
    session.DECREMENTUSAGE();
    EXPECT_EQ(session.QUSAGE(), 1);
}

TEST_F(Session, OneBeyondTheLimitIsNotEntered) {
    const auto findsItsSession = [] {
        bool found = false;
        const win::Task task([&] {
            const Skein session;
            found = GETCURRENTSKEIN() == &session;
        });
        win::Yield();
        return found;
    };
    // With the task's own session this makes 8187, the most that can be found. The session named
    // last then takes the final place.
    const auto sessions = std::make_unique<Skein[]>(8186);
    EXPECT_TRUE(findsItsSession());
    const Skein last;
    EXPECT_FALSE(findsItsSession());
}

}  // namespace
