/*
 * Brings a line into reception by three routes, each a chain of state handlers that store the next
 * handler in `line.state`. A call that rings passes from `PollIdleLines` through `HardwareTick2`
 * to `HardwareTick3`, a poll waits in `WaitPolledCall`, and a send that is turned round waits in
 * `ReceiveAfterSend`. All three look at the board until it moves data and then go through
 * `BeginReception`, which picks the receiving task. If that never comes, the poll ends in its
 * caller's `fail` handler and the other two in `TaskWake`.
 */
#include <utility>

#include "driver/core/tasks/states.h"
#include "driver/satisfaxtion/board_status.h"
#include "driver/satisfaxtion/call_setup.h"
#include "driver/satisfaxtion/ioctl.h"
#include "driver/satisfaxtion/messages.h"
#include "driver/satisfaxtion/receive.h"

namespace driver::satisfaxtion {
namespace {

constexpr int16_t kSlowPollTicks = 36;
constexpr uint16_t kCallSetUpTicks = 1092;

void BeginReception(Line& line, const BoardStatus& status) {
    line.state = status.fileTransfer() ? TaskReceiveBft : TaskReceiveDcx;
    // `ReceiveData` goes by the marks in `call`, such as `newPage` and `transferStarted`, so those
    // of an earlier call must not survive into this one.
    line.call = {};
    line.timeoutSum = 0;
    line.ClearJobFlags();
    line.ClearEvent();
}

// Adds to the digits of earlier looks, which is why `HardwareTick2` clears them first. Only a
// missing response is a failure; one of at most a single byte just brings nothing new. Other keys
// are dropped, so "12A#" adds "12#".
bool CollectDigits(Line& line) {
    const std::optional<CommandBlock> response = Ask(line, Code::Digits);
    if (!response) return false;
    if (response->parameters().size() <= 1) return true;
    for (const char key : TextUpToNul(response->parameters())) {
        // The limit is that of the header field which takes the digits later, and further keys are
        // ignored.
        const bool hasRoom = line.digits.size() < decltype(line.header.didDigits)::kMaxLength;
        if (hasRoom && (IsDigit(key) || key == '*' || key == '#')) line.digits += key;
    }
    return true;
}

void HardwareTick3(LineRecord& record) {
    Line& line = Line::Of(record);
    // Without a route the digits are not asked for. With one, a failure to get them counts as a
    // failed status and ends the wait.
    const std::optional<BoardStatus> status = !line.route || CollectDigits(line) ? ReadBoardStatus(line) : std::nullopt;
    if (status && status->movesData()) {
        BeginReception(line, *status);
        line.header.didDigits = line.digits;
        line.driver.log.Line(line, "HardwareTick3 <", line.digits, ">");
    } else if (!status || !line.WaitWithin(kPollTicks, kCallSetUpTicks)) {
        line.state = TaskWake;
        line.driver.log.Line(line, "HardwareTick3 failure");
    }
}

void WaitPolledCall(LineRecord& record) {
    Line& line = Line::Of(record);
    const std::optional<BoardStatus> status = ReadBoardStatus(line);
    if (!status) {
        line.state = line.savedFail;
    } else if (status->movesData()) {
        // The slot is moved, not copied, so `taskSlot` is 0 when the reception begins.
        line.receiveSlot = std::exchange(line.taskSlot, 0);
        line.controlHandle.Close();
        BeginReception(line, *status);
    } else if (!line.WaitWithin(kSlowPollTicks, kStallTicks)) {
        line.Fail(CasErrorCode::TimeOut, line.savedFail);
    }
}

}  // namespace

void PollIdleLines(Driver& driver) {
    for (const auto& record : driver.lines) {
        Line& line = Line::Of(*record);
        if (!line.answering || !IsAtRest(line)) continue;
        DropBoardResponse(line);
        if (!line.unsolicitedPending) continue;
        line.state = HardwareTick2;
        line.timer = 0;
        line.timeoutSum = 0;
        driver.scheduler.Wake(line);
    }
}

void HardwareTick2(LineRecord& record) {
    Line& line = Line::Of(record);
    line.driver.log.Line(line, "HardwareTick2 ");
    line.digits.clear();
    line.state = TakeUnsolicited(line, Code::IncomingCall) ? HardwareTick3 : TaskWake;
}

// The steps stop at the first that fails, so the call is placed only on a line that is fully set
// up. `WaitPolledCall` leaves through the receiving task or `fail`; it does not run `next`.
void StartPolledReceive(Line& line, StateHandler next, StateHandler fail) {
    const bool placed = KeepingIncomingCall(
        line, [&] { return ConfigureCall(line) && PrepareToPoll(line) && KeepNumber(line) && PlaceCall(line); });
    if (placed) {
        line.Enter(WaitPolledCall, next, fail);
    } else {
        line.state = fail;
    }
}

void ReceiveAfterSend(LineRecord& record) {
    Line& line = Line::Of(record);
    // The job gave way to a call that the board answered while the line was set up for it.
    if (HoldsIncomingCall(line)) {
        line.state = HardwareTick2;
        return;
    }
    // While it waits, this handler stays in `line.state`, so the sum is cleared only on entry from
    // another state. Clearing it at each look would keep the stall limit from ever being reached.
    if (line.state != ReceiveAfterSend) line.timeoutSum = 0;
    const std::optional<BoardStatus> status = ReadBoardStatus(line);
    if (status && status->movesData()) return BeginReception(line, *status);
    line.state = status && line.WaitWithin(kSlowPollTicks, kStallTicks) ? ReceiveAfterSend : TaskWake;
}

}  // namespace driver::satisfaxtion
