/*
 * Calls the driver's CAS functions as an application would, through registers and a buffer, on a
 * PC whose back end follows a script. The tests check the results and error codes, and also what a
 * call leaves behind in queue files, line states, scheduler passes and board restarts. Setting
 * callsEnd to false before a task is submitted keeps its call up, so that a line has an event to
 * report.
 */
#include "tests/driver/core/core_test.h"

namespace driver {
namespace {

TEST(Cas, AnswersOnlyItsOwnIdAndFunctions) {
    ScriptedPc pc;
    std::vector<uint16_t> passedOn;
    const pc::InterruptHandler earlier = [&](pc::Registers& registers) { passedOn.push_back(registers.ax); };
    // Hooked before the installation, so the driver finds this handler in the vector and passes on
    // to it what is not its own.
    pc.pc.cpu.SetVector(0x2F, &earlier);
    pc.Install("muxport=cc");
    pc.Cas(CasFunction::GetLineCount);
    // AH is the id and AL the function. 0xCC00 came during the installation, before the driver
    // answered that id; 0xCBFB is the line count asked of id 0xCB, while the driver listens on
    // 0xCC.
    EXPECT_THAT(passedOn, ElementsAre(0xCC00, 0xCBFB));

    pc.multiplexId = 0xCC;
    EXPECT_EQ(pc.Cas(CasFunction::GetInstalledState).al(), 0xFF);
    for (const uint8_t number : {0x03, 0x04, 0x17, 0x18, 0x1B, 0x80, 0xF4})
        EXPECT_EQ(pc.CasResult(CasFunction{number}), -513);
    // These functions exist, unlike the numbers above, but refuse the request with -519.
    for (const uint8_t number : {0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0C, 0x11, 0x19, 0x1A, 0xF9}) {
        EXPECT_EQ(pc.CasResult(CasFunction{number}, {.dx = 3}), -519) << number;
    }
    EXPECT_EQ(pc.CasResult(CasFunction::DeleteAllFilesByDate, {.bx = 3}), -519);
}

TEST(Cas, FillsABufferOnlyIfItIsLargeEnough) {
    ScriptedPc pc;
    pc.Install("", "", 8);
    pc.script.callsEnd = false;
    pc.Submit(Memo(pc));
    pc.RunTicks(3);
    const std::pair<uint8_t, size_t> cases[] = {{0x0E, 256}, {0x10, 511}, {0x12, 128},
                                                {0x19, 19},  {0xFD, 511}, {0xFF, 4192}};
    for (const auto& [number, size] : cases) {
        const uint16_t slot = number == 0x19 ? 1 : 0;
        // One guard byte beyond the size. For size 19, a buffer of 18 is refused and left
        // untouched; one of 20 is accepted, byte 18 is written and byte 19 keeps its 0xEE.
        Bytes buffer(size + 1, 0xEE);
        EXPECT_EQ(pc.CasResult(CasFunction{number}, {.bx = slot, .buffer = {buffer.data(), size - 1}}), -522);
        EXPECT_EQ(buffer[0], 0xEE);
        EXPECT_EQ(pc.CasResult(CasFunction{number}, {.bx = slot, .buffer = buffer}), 0);
        EXPECT_EQ(std::pair(buffer[size - 1] != 0xEE, buffer[size]), std::pair(true, uint8_t{0xEE})) << size;
    }
    Bytes request(253);
    EXPECT_EQ(pc.CasResult(CasFunction::SubmitSingleFile, {.buffer = request}), -522);
}

TEST(Cas, ReportsAndControlsEachLine) {
    ScriptedPc pc;
    pc.Install("[line3]\ntransmit=enable", "", 0);
    LineEvent event;
    const ByteSpan buffer = WritableBytesOf(event);
    EXPECT_EQ(pc.CasResult(CasFunction::GetLineCount), 4);
    EXPECT_EQ(pc.CasResult(CasFunction::AbortEvent), -1282);
    EXPECT_EQ(pc.CasResult(CasFunction::AbortLine, {.bx = 4}), -1281);
    EXPECT_EQ(pc.CasResult(CasFunction::AbortLine, {.bx = 0x0103}), -516);
    EXPECT_EQ(pc.CasResult(CasFunction::GetLineEvent, {.bx = 3, .buffer = buffer}), -514);
    EXPECT_EQ(pc.Cas(CasFunction::LineEnables, {.bx = 3}).cx, 0x0100);
    EXPECT_EQ(pc.StatusOfLine(3).stateNumber, 0);

    pc.script.callsEnd = false;
    pc.Submit(Memo(pc, "42"));
    pc.RunTicks(3);
    EXPECT_EQ(pc.Cas(CasFunction::GetLineEvent, {.bx = 3, .buffer = buffer}).bx, 1);
    EXPECT_EQ(event.header.phoneNumber.view(), "42");
    EXPECT_EQ(event.fileRecord.path.view(), "C:\\MEMO.TXT");
    EXPECT_EQ(pc.StatusOfLine(3).stateNumber, 11);
    EXPECT_EQ(pc.StatusOfLine(3).taskSlot, 1);
    // The task's file changes, and the line keeps what it read.
    EXPECT_EQ(pc.CasResult(CasFunction::TaskPriority, {.bx = 1, .dx = 0x0109}), 0);
    // The call above set the priority, with 1 in the high byte of dx and the value 9 in the low
    // one; with dx = 0 the function just reads it back.
    EXPECT_EQ(pc.Cas(CasFunction::TaskPriority, {.bx = 1}).dl(), 9);
    EXPECT_EQ(pc.QueueFile("1.TSK").header.priority, 9);
    pc.Cas(CasFunction::GetLineEvent, {.bx = 3, .buffer = buffer});
    EXPECT_EQ(event.header.priority, 0);
    const AllLinesStatus head = pc.DriverStatus();
    EXPECT_THAT((std::vector<int>{head.signature, head.version, head.wakeMask, head.passRunning, head.deviceType,
                                  head.lineCount}),
                ElementsAre(0x0919, 7, 8, 1, 11, 4));

    for (const auto& [state, number] :
         {std::pair(pc.backEnd.profile.stateTable[0], 16), std::pair(&TaskTiffPage, 17)}) {
        // The number follows from the state handler alone, so setting the handler is enough and no
        // call has to get that far.
        pc.Line(3).state = state;
        EXPECT_EQ(pc.StatusOfLine(3).stateNumber, number);
    }
}

// Calls that kept the scheduler out for a second or more make the next call wait until a pass has run.
TEST(Cas, ACallAfterALongOneWaitsForAPass) {
    ScriptedPc pc;
    pc.Install("queuesize=10000", "/NOE/NOC");
    pc.Submit(LaterMemo(pc));  // Line 0 keeps looking at the queue, so the ticks count.
    pc.RunTicks(5);
    const uint16_t passes = pc.DriverStatus().passCount;
    const pc::Time start = pc.now();
    EXPECT_EQ(pc.CasResult(CasFunction::FindFirst, {.cx = kCasAny}), 0);  // One DOS call for each slot.
    ASSERT_GT(pc.now() - start, 18 * pc::kTick);
    // The long search makes this request wait for one pass. The next request follows a short one,
    // does not wait and sees the same count.
    EXPECT_EQ(pc.DriverStatus().passCount, passes + 1);
    EXPECT_EQ(pc.DriverStatus().passCount, passes + 1);
}

TEST(Cas, NewAnswerSettingsRestartALineAtRestAtOnce) {
    ScriptedPc pc;
    pc.Install();
    pc.Submit(LaterMemo(pc));
    for (const CasFunction function : {CasFunction::AutoReceive, CasFunction::LineEnables}) {
        pc.RunTicks(5);
        const int restarts = pc.script.restarts;
        // One set of registers serves both functions: LineEnables takes its enables from cx,
        // AutoReceive its 4 rings from the high byte of dx.
        pc.Cas(function, {.cx = 0x0101, .dx = 0x0401});
        pc.RunTicks(2);
        EXPECT_EQ(pc.script.restarts, restarts + 1);
    }
    EXPECT_EQ(pc.CasResult(CasFunction::AutoReceive), 4);
}

}  // namespace
}  // namespace driver
