#include "tests/driver/core/core_test.h"

namespace driver {
namespace {

TEST(TransactionLog, IsKeptOnlyWhenTheSwitchAsksForIt) {
    ScriptedPc pc({.switchedOnAt = {2000, 1, 2, 9, 5, 0}});
    pc.Install("", "");
    pc.Complete(Memo(pc));
    pc.Cas(CasFunction::DeleteFile, {.bx = 1, .dx = 2});
    EXPECT_FALSE(pc.drive.Has(FaxPc::InQueue("TRANS.LST")));

    // The switches act in their order: the line is written, then the driver is unloaded.
    ASSERT_EQ(pc.Run("/L /U"), 0);
    EXPECT_THAT(pc.dos.screen, EndsWith("CAS unloaded\r\n"));
    pc.Install("", "/L2");
    pc.Cas(CasFunction::DeleteAllFiles, {.dx = 2});
    const std::string reboot = "Scripted Reboot V01.09.27 CSEG ";
    EXPECT_THAT(pc.Transactions(),
                ElementsAre(testing::StartsWith(reboot), testing::StartsWith(reboot), "DeleteAllFiles QueueType=2"));
    EXPECT_THAT(pc.drive.ReadText(FaxPc::InQueue("TRANS.LST")),
                testing::ContainsRegex("\r\n00-01-02 09:0[5-9]:[0-5][0-9] DeleteAllFiles QueueType=2\r\n$"));
}

// A value that comes from outside cannot end a line early and forge one of its own.
TEST(TransactionLog, WritesControlCharactersAsBlanks) {
    ScriptedPc pc;
    pc.Install();
    pc.Complete(Memo(pc, "12\r\n96-03-05 14:07:30 0 TaskDone 0000\t\x7F"));
    const std::string log = pc.drive.ReadText(FaxPc::InQueue("TRANS.LST"));
    EXPECT_THAT(log, testing::HasSubstr(" 0 TaskDial 12  96-03-05 14:07:30 0 TaskDone 0000  \r\n"));
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\r'), 3);
}

}  // namespace
}  // namespace driver
