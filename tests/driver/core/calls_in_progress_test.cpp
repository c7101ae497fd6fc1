#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>

#include "driver/core/tasks/states.h"
#include "tests/driver/kildar_rig/kildar_pc.h"
#include "tests/driver/morven_rig/morven_pc.h"

namespace support {
namespace {

using namespace formats;
using testing::IsEmpty;

// The copy has no terminating zero; a caller that passes a path to the driver appends one.
Bytes BytesOfText(std::string_view text) { return {text.begin(), text.end()}; }

enum class Build { Morven, Kildar };

struct Setting {
    Build build;
    bool routed;  ///< The receiving line has `route=enable`.
};

// Also the suffix of the test names, where GoogleTest wants unique names without spaces or
// punctuation: {Morven, true} gives "MorvenRouted".
std::string NameOf(const Setting& setting) {
    return std::string(setting.build == Build::Morven ? "Morven" : "Kildar") + (setting.routed ? "Routed" : "");
}
// GoogleTest finds this by its name and prints the setting with it in failure messages, in place
// of raw bytes.
void PrintTo(const Setting& setting, std::ostream* out) { *out << NameOf(setting); }

constexpr std::string_view kReceiver = "5550101";
/// What an application that keeps setting the same answer settings waits between its calls: 5 s.
constexpr int kSettingPeriodTicks = 91;
/// Short beside the time from a board's answer to the tick that sees it.
constexpr pc::Time kStep = std::chrono::microseconds(100);
using boards::brooktrout::Command;

/// A PC of either build whose line 0 sends and whose line 1 only receives.
class CallsInProgress : public testing::TestWithParam<Setting> {
protected:
    CallsInProgress() {
        if (GetParam().build == Build::Morven) {
            MorvenSetup setup;
            setup.lines[1].head.transmit = 0;
            setup.lines[1].route = GetParam().routed ? 1 : 0;
            morven_ = std::make_unique<MorvenPc>(clock_, exchange_, setup);
        } else {
            const std::string receiver = GetParam().routed ? "transmit=disable\nroute=enable" : "transmit=disable";
            kildar_ = std::make_unique<KildarPc>(clock_, exchange_, KildarSetup{.lines = {"", receiver}});
        }
    }

    // Installs here and not in the constructor, since a fatal assertion cannot be used in a
    // constructor.
    void SetUp() override { ASSERT_EQ(morven_ ? morven_->Install() : kildar_->Install(), 0) << Pc().dos.screen; }
    void TearDown() override { EXPECT_THAT(morven_ ? morven_->rack.Faults() : kildar_->rack.Faults(), IsEmpty()); }

    // The two PC types are siblings, so one branch needs the cast to give the conditional a common
    // type.
    FaxPc& Pc() { return morven_ ? static_cast<FaxPc&>(*morven_) : *kildar_; }

    /// Sets the answer rings and line 1's enables to what they are.
    void RepeatAnswerSettings() {
        FaxPc& pc = Pc();
        pc.Cas(CasFunction::AutoReceive, {.dx = MakeWord(1, 1)});
        // With dx left at 0 the call just reads the enables, which come back in cx; the call with
        // dx = 1 writes the same value again. The driver thus gets a new setting that changes
        // nothing.
        const uint16_t enables = pc.Cas(CasFunction::LineEnables, {.bx = 1}).cx;
        pc.Cas(CasFunction::LineEnables, {.bx = 1, .cx = enables, .dx = 1});
    }

    /// Acts at the first moment when line 1's board is taking a call, before the driver has received anything of it:
    /// a SatisFAXtion board has answered, and its message waits; a Brooktrout line has begun its answer commands.
    void WhileACallIsBeingTaken(const std::function<void()>& act) {
        // Evaluated only in the loop below: with a Morven PC kildar_ is null, and the lambda is
        // replaced before it is first called.
        std::function<bool()> takingCall = [&] { return kildar_->Board(1).InCall(); };
        if (morven_) {
            // Slow over each command, the board is answering over several ticks, also without the route steps.
            morven_->Port(1).busyAfterEachCommand = std::chrono::milliseconds(60);
            // A fresh trace, so that the Disarm of an earlier call is not taken for this one. The
            // reference is good until the trace is reset at the end.
            const auto& commands = morven_->Port(1).trace.emplace();
            // Its first answer command: a line that answers is never told so otherwise.
            takingCall = [&] { return std::ranges::find(commands, Command::Disarm, &Command::code) != commands.end(); };
        }
        // Steps of 100 µs stop close to the moment the board takes the call; a whole tick, about
        // 55 ms, could let the driver notice it first.
        for (const pc::Time end = clock_.now() + std::chrono::minutes(1); !takingCall(); clock_.RunFor(kStep)) {
            ASSERT_LT(clock_.now(), end) << "no call comes";
        }
        // The board is ahead of the driver here: it has the call, while the line's state is still
        // TaskIdle. Without this check the test could pass on an ordinary reception.
        ASSERT_TRUE(Pc().resident->lines[1]->state == driver::TaskIdle) << "the line is still at rest";
        act();
        EXPECT_TRUE(Pc().resident->lines[1]->restartDue) << "the line was still at rest when the setting came";
        if (morven_) {
            morven_->Port(1).trace.reset();
            morven_->Port(1).busyAfterEachCommand = {};
        }
    }

    /// The received pages, without the white rows that a Brooktrout line adds around them.
    static std::vector<Page> TrimmedPages(ByteView dcx) {
        std::vector<Page> pages = ReadDcx(dcx);
        for (Page& page : pages) page = Trimmed(page);
        return pages;
    }

    // The order matters: the exchange refers to the clock and the PC to both, so the PC must be
    // built last and destroyed first.
    pc::Clock clock_;
    boards::Exchange exchange_{clock_};
    std::unique_ptr<MorvenPc> morven_;
    std::unique_ptr<KildarPc> kildar_;
};

TEST_P(CallsInProgress, AnswerSettingsSetAgainAndAgainLoseNoCall) {
    FaxPc& pc = Pc();
    constexpr int kFaxes = 10;
    const Page page = MakePage(40, 3);
    std::vector<int16_t> slots;
    slots.reserve(kFaxes);
    for (int fax = 0; fax < kFaxes; ++fax) slots.push_back(pc.Send(kReceiver, "PAGE.PCX", MakePcx(page)));

    const auto allEnded = [&] { return pc.EntryCount(QueueType::Task) == 0 && pc.StatusOfLine(1).receiveSlot == 0; };
    for (const pc::Time end = clock_.now() + std::chrono::hours(2); !allEnded() && clock_.now() < end;) {
        pc.RunTicks(kSettingPeriodTicks);
        RepeatAnswerSettings();
    }
    for (const int16_t slot : slots) EXPECT_EQ(pc.AwaitLog(slot).status(), Status::Ok) << slot;
    ASSERT_EQ(pc.EntryCount(QueueType::Receive), kFaxes);
    for (const uint16_t slot : pc.Slots(QueueType::Receive)) {
        EXPECT_TRUE(TrimmedPages(pc.drive.Read(FaxPc::InQueue(std::to_string(slot) + ".DCX"))) ==
                    std::vector<Page>{Trimmed(page)});
    }
}

TEST_P(CallsInProgress, NewAnswerSettingsThatComeDuringACallTakeEffectWhenItEnds) {
    FaxPc& pc = Pc();
    struct Change {
        CasFunction function;
        pc::Registers off, on;
    };
    const Change changes[] = {
        {CasFunction::AutoReceive, {.dx = MakeWord(0, 1)}, {.dx = MakeWord(1, 1)}},
        {CasFunction::LineEnables, {.bx = 1, .cx = MakeWord(0, 0), .dx = 1}, {.bx = 1, .cx = MakeWord(0, 1), .dx = 1}},
    };
    const auto receiving = [&] { return pc.StatusOfLine(1).receiveSlot != 0; };
    const Page page = MakePage(40, 4);
    const auto send = [&] { return pc.Send(kReceiver, "PAGE.PCX", MakePcx(page)); };
    // Faxes received so far. A round adds two, the call that the change meets and the one after
    // switching on again; the unanswered call between them adds none. Four rounds make 8.
    int calls = 0;
    for (const bool answered : {false, true}) {
        for (const auto& [function, off, on] : changes) {
            SCOPED_TRACE(testing::Message()
                         << (answered ? "answered" : "receiving") << ", function " << static_cast<int>(function));
            ASSERT_TRUE(pc.RunUntil([&] { return !receiving(); }));
            const int16_t slot = send();
            if (answered) {
                // Clang captures no structured binding.
                WhileACallIsBeingTaken([&, function = function, off = off] { pc.Cas(function, off); });
            } else {
                ASSERT_TRUE(pc.RunUntil(receiving));
                pc.Cas(function, off);
            }
            EXPECT_EQ(pc.AwaitLog(slot).status(), Status::Ok);
            ASSERT_TRUE(pc.RunUntil([&] { return !receiving(); }));
            const std::vector<uint16_t> received = pc.Slots(QueueType::Receive);
            ASSERT_EQ(received.size(), ++calls);
            EXPECT_TRUE(TrimmedPages(pc.drive.Read(FaxPc::InQueue(std::to_string(received.back()) + ".DCX"))) ==
                        std::vector<Page>{Trimmed(page)});

            // The change was held back while the call lasted; now that the line is free, it must
            // be in force.
            EXPECT_EQ(pc.AwaitLog(send()).status(), Status::NoAnswer);
            pc.Cas(function, on);
            EXPECT_EQ(pc.AwaitLog(send()).status(), Status::Ok);
            ++calls;
        }
    }
    ASSERT_TRUE(pc.RunUntil([&] { return !receiving(); }));
    EXPECT_EQ(pc.EntryCount(QueueType::Receive), calls);
}

TEST_P(CallsInProgress, AFileThatALineIsStillReceivingIsNotMoved) {
    FaxPc& pc = Pc();
    const std::vector<Page> pages{MakePage(300, 1), MakePage(300, 2), MakePage(300, 3), MakePage(300, 4)};
    const int16_t sent = pc.Send(kReceiver, "FOUR.DCX", MakeDcx(pages));
    // Once the event counts a page, the reception has a slot and a file, and the rest of the four
    // long pages leaves time for the move.
    ASSERT_TRUE(pc.RunUntil([&] { return pc.StatusOfLine(1).event.header.totalPages != 0; }));
    const uint16_t slot = pc.StatusOfLine(1).receiveSlot;
    const std::string received = FaxPc::InQueue(std::to_string(slot) + ".DCX");
    const auto move = [&] {
        Bytes target = BytesOfText("C:\\MOVED.DCX");
        target.push_back(0);
        // cx = 1 picks the event's first file, here the .DCX, whose record is records.at(0) below.
        return pc.CasResult(CasFunction::MoveReceivedFile, {.bx = slot, .cx = 1, .buffer = target});
    };
    EXPECT_EQ(move(), -521);
    EXPECT_TRUE(pc.drive.Has(received));
    EXPECT_FALSE(pc.drive.Has("MOVED.DCX"));

    EXPECT_EQ(pc.AwaitLog(sent).status(), Status::Ok);
    ASSERT_TRUE(pc.RunUntil([&] { return pc.StatusOfLine(1).receiveSlot == 0; }));
    // The same request that got -521 during the call now succeeds, so the open reception was the
    // reason for the refusal.
    EXPECT_EQ(move(), 0);
    EXPECT_FALSE(pc.drive.Has(received));
    std::vector<Page> trimmed(pages.size());
    std::ranges::transform(pages, trimmed.begin(), Trimmed);
    EXPECT_TRUE(TrimmedPages(pc.drive.Read("MOVED.DCX")) == trimmed);
    // The move takes the file away but leaves the event in the queue, with its record marked as
    // moved.
    const ControlFile entry = pc.QueueFile(std::to_string(slot) + ".RCV");
    EXPECT_EQ(entry.status(), Status::Ok);
    EXPECT_EQ(entry.records.at(0).fileStatus, FileStatus::Moved);
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, CallsInProgress,
                         testing::Values(Setting{Build::Morven, false}, Setting{Build::Morven, true},
                                         Setting{Build::Kildar, false}, Setting{Build::Kildar, true}),
                         [](const testing::TestParamInfo<Setting>& param) { return NameOf(param.param); });

}  // namespace
}  // namespace support
