/*
 * Runs a single line state on a scripted PC and checks in which timer ticks the scheduler lets it
 * run. `Start` installs the driver, aligns the clock and enters `Work`, which notes the tick and
 * then hands over to the test's own step. The tests then let ticks pass, idly or inside DOS, the
 * BIOS and interrupt handlers, and compare the noted ticks with the expected ones.
 */
#include "tests/driver/core/core_test.h"

namespace driver {
namespace {

// States are plain functions, so the test's own reach it through this.
std::function<void(LineRecord&)> work;
void Work(LineRecord& line) { work(line); }

class Scheduling : public testing::Test {
protected:
    // The clock stops in the middle of a tick, so the first tick after `Start` is number 1 and
    // rounding cannot shift a run into its neighbour. The global `work` keeps `step`, so whatever
    // that captures by reference must outlive the last tick. The tick is noted before `step` runs,
    // so `runs.size() - 1` is the index of the current run there.
    void Start(std::string_view switches, const std::function<void(LineRecord&)>& step) {
        pc.Install("", switches);
        work = [this, step](LineRecord& line) {
            runs.push_back((pc.now() - start) / pc::kTick);
            step(line);
        };
        pc.pc.clock.RunFor(pc::kTick - pc.now() % pc::kTick + pc::kTick / 2);
        start = pc.now() - pc.now() % pc::kTick;
        pc.Enter(Work);
    }

    ScriptedPc pc;
    pc::Time start{};
    std::vector<int64_t> runs;  // The ticks, from the start, in which the state ran.
};

TEST_F(Scheduling, TimersCountTicksAndANegativeOneWaitsForTheNextPass) {
    // Each value is the wait after one run: 5 leads from tick 1 to 6, 0 runs again within 6, -7
    // waits for the pass of 7, and 1 leads to 8. The 1000 outlasts the 20 ticks, as a sixth run
    // would read past the array.
    const int16_t timers[] = {5, 0, -7, 1, 1000};
    Start("", [&](LineRecord& line) { line.timer = timers[runs.size() - 1]; });
    pc.RunTicks(20);
    EXPECT_THAT(runs, ElementsAre(1, 6, 6, 7, 8));
}

TEST_F(Scheduling, TicksCountOnlyWhileSomeLineIsAwake) {
    Start("", [](LineRecord& line) {
        line.timer = 10;
        line.driver.scheduler.Park(line);
    });
    pc.RunTicks(50);
    // The timer of 10 dates from tick 1, but ticks 2 to 50 find the line parked and do not count.
    // Ticks 51 to 60 do.
    pc.resident->scheduler.Wake(pc.Line());
    pc.RunTicks(15);
    EXPECT_THAT(runs, ElementsAre(1, 60));
}

TEST_F(Scheduling, ALongPassIsCutAndBacksOffUnlessDosIsIdle) {
    // Each run uses up a whole tick. The first pass runs in 1, 2 and 3 and ends in 4, ticks 5 to 7
    // start nothing, and the next pass begins at 8.
    Start("/T1:2/T0:3", [](LineRecord& line) { line.driver.cpu.Spend(pc::kTick); });
    pc.RunTicks(12);
    EXPECT_THAT(runs, ElementsAre(1, 2, 3, 8, 9, 10));
    // The second pass ended in tick 11, so the driver is backing off here; the idle call starts a
    // pass in tick 12 all the same.
    pc.dos.Idle();
    EXPECT_EQ(runs.at(6), 12);
    EXPECT_EQ(pc.DriverStatus().idleCallCount, 1);
}

TEST_F(Scheduling, WithoutRoomForASecondWalkOrABackOffEachTickStartsAPass) {
    Start("/T1:0/T0:0", [](LineRecord& line) { line.driver.cpu.Spend(pc::kTick); });
    // A run that starts in tick 1 lasts into tick 2, which thus finds the pass still busy and
    // starts none.
    pc.RunTicks(8);
    EXPECT_THAT(runs, ElementsAre(1, 3, 5, 7));
}

TEST_F(Scheduling, ALineThatIsNotConfiguredNeverRuns) {
    Start("", [](LineRecord& line) { line.timer = 1; });
    pc.Line().active = false;
    pc.RunTicks(10);
    EXPECT_THAT(runs, IsEmpty());
}

TEST_F(Scheduling, NoPassStartsInsideDosTheDiskBiosOrAnotherInterrupt) {
    pc::Processor& cpu = pc.pc.cpu;
    const auto takeThreeTicks = [&] {
        cpu.SetInterruptsEnabled(true);
        for (int i = 0; i < 3; ++i) cpu.Spend(pc::kTick);
    };
    const pc::InterruptHandler slowDisk = [&](pc::Registers& registers) {
        takeThreeTicks();
        registers.carry = true;
    };
    const pc::InterruptHandler slowDevice = [&](pc::Registers&) {
        takeThreeTicks();
        // The end of interrupt goes out only after the three ticks, so IRQ 5 is in service
        // throughout them.
        cpu.WritePort(0x20, 0x20);
    };
    const pc::Vector biosDisk = cpu.GetVector(0x13);
    bool slow = false;
    const pc::InterruptHandler disk = [&](pc::Registers& registers) { (slow ? slowDisk : *biosDisk)(registers); };
    // Set before `Start`, so the driver finds this handler in the vector when it installs. `slow`
    // is still false then, and disk calls reach the BIOS.
    cpu.SetVector(0x13, &disk);
    Start("", [](LineRecord& line) { line.timer = 7; });
    pc.RunTicks(1);

    {
        const dos::Kernel::Call inDos(pc.dos);
        takeThreeTicks();
        takeThreeTicks();
    }
    slow = true;
    pc::Registers registers;
    cpu.Interrupt(0x13, registers);
    EXPECT_TRUE(registers.carry);
    pc.RunTicks(1);
    // The run in tick 1 asks for 7 ticks, so the line is due at 8. Six ticks pass in DOS and three
    // in the disk call, which leaves 11 as the first free one.
    EXPECT_THAT(runs, ElementsAre(1, 11));

    // These three ticks are not even counted.
    cpu.SetVector(0x0D, &slowDevice);
    cpu.WritePort(0x21, 0);
    pc.pc.irqs.Raise(5);
    pc.RunTicks(11);
    // Seven ticks after 11 would be 18; the three uncounted ones make it 21.
    EXPECT_THAT(runs, ElementsAre(1, 11, 21));
}

TEST_F(Scheduling, CasCallsThatStarveTheLinesWaitForAPass) {
    Start("", [](LineRecord& line) { line.timer = 1; });
    pc.dos.files.fault = [&](FileCall, std::string_view) {
        for (int i = 0; i < 9; ++i) pc.pc.cpu.Spend(pc::kTick);
        return dos::Error::None;
    };
    // The fault hook fails nothing and only spends nine ticks. Two calls bring the clock to tick
    // 18 without a pass; the third returns after the line has run in tick 19, with no `RunTicks`
    // to help it.
    pc.Cas(CasFunction::GetEventDate);
    pc.Cas(CasFunction::GetEventDate);
    EXPECT_THAT(runs, IsEmpty());
    pc.Cas(CasFunction::RunDiagnostics);
    EXPECT_THAT(runs, ElementsAre(19));
}

TEST_F(Scheduling, APassSurvivesDivideAndCriticalErrors) {
    int asked = 0;
    const pc::InterruptHandler askTheUser = [&](pc::Registers&) { ++asked; };
    pc.pc.cpu.SetVector(0x24, &askTheUser);
    pc::Registers fault{.resumeAt = {0x1A2B, 0x00FF}};
    std::vector<bool> opened;
    Start("/L", [&](LineRecord& line) {
        if (opened.empty()) line.driver.cpu.Interrupt(0, fault);
        opened.push_back(static_cast<bool>(dos::File::Open(pc.dos.files, "TEST.INI")));
        line.timer = 1;
    });
    pc.FailFrom(FileCall::Open, "TEST.INI", 0, dos::Error::DriveNotReady);
    pc.RunTicks(1);
    // Only the DOS version changes between the two passes, and with it the result of the same
    // open.
    pc.dos.version = {3, 0};
    pc.RunTicks(1);

    EXPECT_THAT(opened, ElementsAre(false, true));
    EXPECT_EQ(asked, 0);
    // The handler moves the return address two bytes on, from 00FF to 0101, so the interrupted
    // code does not resume at the same place.
    EXPECT_EQ(fault.resumeAt.offset, 0x0101);
    EXPECT_THAT(pc.Transactions(), ElementsAre(testing::_, "Divide by zero at 1A2B:00FF"));
    // Both vectors hold their earlier values between passes, so programs in the foreground keep
    // their own handlers.
    EXPECT_EQ(pc.pc.cpu.GetVector(0x24), &askTheUser);
    EXPECT_EQ(pc.pc.cpu.GetVector(0), nullptr);
}

}  // namespace
}  // namespace driver
