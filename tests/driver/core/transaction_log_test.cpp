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

}  // namespace
}  // namespace driver
