// Which files of a slot its event owns, and which a failed delete left beside a later event.

#include "tests/driver/simulation/slot_files.h"

#include <gtest/gtest.h>

#include "tests/driver/support/documents.h"

namespace simulation {
namespace {

using namespace formats;
using support::ControlFile;

constexpr uint16_t kSlot = 7;

Bytes TaskFile(const std::string& path) { return ControlFile::Task("5550101", {path}).ToBytes(); }

// Differs from `TaskFile` in its status only, so for one path the two files list the same paths
// although their bytes differ.
Bytes TaskLog(const std::string& path) {
    ControlFile log = ControlFile::Task("5550101", {path});
    log.header.status = Status::Ok;
    return log.ToBytes();
}

// Starts from a task and turns it into a reception through its event type. The station lets two
// receptions name the same files and still differ in their bytes, which is what tells a copied log
// from that of another call.
Bytes Reception(Status status, const std::string& station, const std::vector<std::string>& files) {
    ControlFile received = ControlFile::Task("", files);
    received.header.eventType = EventType::Received;
    received.header.status = status;
    received.header.remoteStationId = station;
    return received.ToBytes();
}

// The content does not matter, as `StraysOf` judges data files by name alone.
const Bytes kDcx(4100, 0);
// Serves as both .RCV and .LOG in the cases below, since a reception owns a log only if it equals
// the .RCV byte for byte.
const Bytes kFax = Reception(Status::Ok, "FAR END", {R"(C:\FAX\QUEUE\7.DCX)"});

struct Case {
    const char* what;
    bool inReceiveQueue, inLogQueue;
    std::map<std::string, Bytes> files;
    /// The strays by name, and whether each stands beside a later event.
    std::map<std::string, bool> strays;
};

TEST(SlotFiles, TellTheEventsOwnFilesFromLeftoversAndFromFilesBesideALaterEvent) {
    // The two last groups pair up: a .TSK with the path of the log is a leftover and gives false,
    // while one with another path gives true. In the free slot each file is a stray, but none is
    // beside a later event, so all give false.
    const Case cases[] = {
        {"a fax with its log and its DCX", true, true, {{"7.RCV", kFax}, {"7.LOG", kFax}, {"7.DCX", kDcx}}, {}},
        {"what a given-up reception left in a free slot",
         false,
         false,
         {{"7.RCV", Reception(Status::Receiving, "", {})}, {"7.DCX", kDcx}, {"7.TSK", TaskFile("C:\\T1.PCX")}},
         {{"7.RCV", false}, {"7.DCX", false}, {"7.TSK", false}}},
        {"a task file beside a fax",
         true,
         true,
         {{"7.RCV", kFax}, {"7.LOG", kFax}, {"7.DCX", kDcx}, {"7.TSK", TaskFile("C:\\T1.PCX")}},
         {{"7.TSK", true}}},
        {"the log of an earlier call beside a fax",
         true,
         true,
         {{"7.RCV", kFax}, {"7.LOG", Reception(Status::Ok, "ANOTHER", {R"(C:\FAX\QUEUE\7.DCX)"})}, {"7.DCX", kDcx}},
         {{"7.LOG", true}}},
        {"a received file that no record names",
         true,
         true,
         {{"7.RCV", kFax}, {"7.LOG", kFax}, {"7.DCX", kDcx}, {"7X0.BFT", Bytes(10, 1)}},
         {{"7X0.BFT", true}}},
        {"an ended task's own task file",
         false,
         true,
         {{"7.LOG", TaskLog("C:\\T1.PCX")}, {"7.TSK", TaskFile("C:\\T1.PCX")}},
         {{"7.TSK", false}}},
        {"another task's file beside an ended task",
         false,
         true,
         {{"7.LOG", TaskLog("C:\\T1.PCX")}, {"7.TSK", TaskFile("C:\\T2.PCX")}},
         {{"7.TSK", true}}},
        {"a given-up reception beside an ended task",
         false,
         true,
         {{"7.LOG", TaskLog("C:\\T1.PCX")}, {"7.RCV", Reception(Status::Receiving, "", {})}, {"7.DCX", kDcx}},
         {{"7.RCV", true}, {"7.DCX", true}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const SlotFiles slot{
            .slot = kSlot, .inReceiveQueue = test.inReceiveQueue, .inLogQueue = test.inLogQueue, .files = test.files};
        // Comparing whole maps catches a stray too many as well as one too few, and the order in
        // which they are found does not matter.
        std::map<std::string, bool> strays;
        for (const Stray& stray : StraysOf(slot)) strays[stray.name] = stray.besideLaterEvent;
        EXPECT_EQ(strays, test.strays);
    }
}

// The names cover the ways to a slot: digits up to the dot, digits that end at a letter, no digits
// at all, and a work file, whose digit is not a slot.
TEST(SlotFiles, TakeTheSlotFromTheLeadingDigitsOfAName) {
    EXPECT_EQ(SlotOfFile("12.TSK"), 12);
    EXPECT_EQ(SlotOfFile("7X0.BFT"), 7);
    EXPECT_EQ(SlotOfFile("TRANS.LST"), 0);
    EXPECT_EQ(SlotOfFile("CHRONO.DAT"), 0);
    EXPECT_EQ(SlotOfFile("3.WRK"), 0);  // a line's work file
}

}  // namespace
}  // namespace simulation
