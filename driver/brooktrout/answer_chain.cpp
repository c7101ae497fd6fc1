// Takes an incoming call, and hands the line to the core's receive states.

#include "driver/brooktrout/board_state.h"
#include "driver/core/tasks/states.h"

namespace driver::brooktrout {
namespace {

constexpr uint32_t kRoutePauseTicks = 18;
constexpr uint32_t kRouteHoldTicks = 182;
// A working board is through the whole chain in less than half of this.
constexpr int kMostAnswerTicks = 546;
constexpr uint8_t kAnswerBlock[] = {0x03};

// A signalled route runs through all of these states in this order. Other routes go from
// `AnswerSetup` straight to `AnswerCall`.
BoardState AnswerSetup, RoutePause, RouteSignal1, RouteSignal1Wait, RouteSignal2, RouteSignal2Wait, RouteHold,
    RouteHoldWait, RouteRelease, AnswerCall, AnswerCallAttentionEnd, AnswerComplete;

Answer AnswerBegin(Line& line, Event) { return Issue(line, Command::IgnoreCalls, 0, AnswerSetup); }

Answer AnswerSetup(Line& line, Event) {
    // Set before the command is issued, so the pause includes the time that the command takes.
    // Only `RoutePause` waits for it.
    line.boardDeadline = line.driver.clock.After(kRoutePauseTicks);
    return Issue(line, Command::AnswerSetup, 0, line.route == Route::Signalled ? RoutePause : AnswerCall);
}

Answer RoutePause(Line& line, Event) { return AwaitDeadline(line, RouteSignal1); }
Answer RouteSignal1(Line& line, Event) { return Issue(line, Command::RouteSignal, 1, RouteSignal1Wait); }
// The second signal must not go out before the board reports that the first step is done.
Answer RouteSignal1Wait(Line& line, Event event) { return Await(line, event, EventCode::RouteStepDone, RouteSignal2); }
Answer RouteSignal2(Line& line, Event) { return Issue(line, Command::RouteSignal, 2, RouteSignal2Wait); }
Answer RouteSignal2Wait(Line& line, Event event) { return Await(line, event, EventCode::RouteStepDone, RouteHold); }

Answer RouteHold(Line& line, Event) {
    // The hold is switched on with 1, kept until this deadline, and switched off with 0 by
    // `RouteRelease`.
    line.boardDeadline = line.driver.clock.After(kRouteHoldTicks);
    return Issue(line, Command::RouteHold, 1, RouteHoldWait);
}
Answer RouteHoldWait(Line& line, Event) { return AwaitDeadline(line, RouteRelease); }
Answer RouteRelease(Line& line, Event) { return Issue(line, Command::RouteHold, 0, AnswerCall); }

Answer AnswerCall(Line& line, Event) {
    return IssueBlock(line, Command::AnswerCall, kAnswerBlock, AnswerComplete, AnswerCallAttentionEnd);
}
// Once the attention has ended, the answer command is issued again from the start.
Answer AnswerCallAttentionEnd(Line& line, Event) { return EndAttention(line, AnswerCall); }

Answer AnswerComplete(Line& line, Event) {
    // On a stop nothing below runs, so the line is handed over only after the receive command was
    // accepted.
    if (Issue(line, Command::Receive, 2, ReceiveIdle) == Answer::Stop) return Answer::Stop;
    line.driver.scheduler.Wake(line);
    line.state = TaskReceiveDcx;
    line.timer = 0;
    line.ClearJobFlags();
    // An empty `answerTicks` means that no chain is running, which ends the watch of
    // `WatchAnswerChain`.
    line.answerTicks.reset();

    // The ring, the decoder and the undecoded rest are cleared together, since the rest is a view
    // of a ring block and the decoder may hold half a row.
    line.ring.Clear();
    line.decoder = {};
    line.undecoded = {};
    line.deferredEvent = kNoEvent;
    // Digits are copied only if there are some, and then cleared so that the next call does not
    // inherit them.
    if (!line.pendingDid.empty()) line.header.didDigits = line.pendingDid;
    line.pendingDid = "";
    return Answer::GoOn;
}

}  // namespace

Answer BoardIdleState(Line& line, Event event) {
    // A call that cannot be taken now leaves its event uncleared.
    if (event.code != EventCode::IncomingCall || !AnswersCalls(line) || !IsAtRest(line)) return Answer::Stop;
    line.ClearEvent();
    line.answerTicks = 0;
    return MoveTo(line, AnswerBegin, Answer::Stop);
}

void WatchAnswerChain(Line& line) {
    // Counts once a tick and acts from the 546th on. The count comes before the test for rest, so
    // a busy line is tried again at each later tick.
    if (!line.answerTicks || ++*line.answerTicks < kMostAnswerTicks || !IsAtRest(line)) return;
    StopBoardState(line);
    line.state = TaskWake;
    line.timer = 0;
    line.driver.scheduler.Wake(line);
}

}  // namespace driver::brooktrout
