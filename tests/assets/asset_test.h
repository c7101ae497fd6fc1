/*
 * Supplies the fixture that the asset tests use or derive from, a matcher for message boxes and
 * lookups of tracking records. Its constructor notes how many global blocks exist, and its
 * destructor lifts any shortage and calls WEP before it compares.
 */
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "assets/brimble.h"
#include "platform/windows/global_memory.h"
#include "platform/windows/message_box.h"

/// Collects the message boxes, and fails a test that leaves a box unread or memory behind.
class AssetTest : public testing::Test {
protected:
    AssetTest() {
        win::SetMessageBoxHandler([this](const win::Message& box) {
            boxes_.push_back(box);
            return reply_;
        });
        LOCALMEMFREE(LOCALMEMALLOC(1));  // The directory of the sub-heaps stays for good.
        blocksAtStart_ = win::GlobalBlockCount();
    }

    ~AssetTest() override {
        win::SetMemoryShortage({});
        ASSETMANAGERSHOWMESSAGES(0);
        WEP();
        EXPECT_EQ(GlobalBlocksInUse(), 0);
        for (const win::Message& box : boxes_) ADD_FAILURE() << "unexpected box: " << box.text;
        // The handler refers to this fixture, so it must not outlive it.
        win::SetMessageBoxHandler({});
    }

    size_t GlobalBlocksInUse() const { return win::GlobalBlockCount() - blocksAtStart_; }

    // Empties the list, so a later call returns only boxes shown since.
    std::vector<win::Message> TakeBoxes() { return std::exchange(boxes_, {}); }

    // The answer given to every box; a test may change it between calls.
    win::Reply reply_ = win::Reply::Yes;

private:
    std::vector<win::Message> boxes_;
    size_t blocksAtStart_;
};

template <typename Caption, typename Text>
auto Box(Caption caption, Text text) {
    return testing::AllOf(testing::Field(&win::Message::caption, caption), testing::Field(&win::Message::text, text));
}

inline bool IsTracked(const void* address) { return ASSETMANAGERFIND(address, nullptr) != 0; }

// A missing record fails the test, and a zeroed one is returned.
inline _TAGMEMMAN RecordOf(const void* address) {
    _TAGMEMMAN record{};
    EXPECT_NE(ASSETMANAGERFIND(address, &record), 0);
    return record;
}
