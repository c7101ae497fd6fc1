// Dials, and follows the call until it is connected or has failed.

#include <string>

#include "driver/brooktrout/board_state.h"

namespace driver::brooktrout {
namespace {

constexpr uint8_t kProgressParameter = 15;

BoardState DialProgressStart, DialAwaitProgress;

// Builds the dial command's data: a lead character, the configured prefix, the number and a
// closing zero byte. With pauseDial set, prefix "9" and number "555" it gives ",9555" and the
// zero, six bytes in all. The whole has to stay within the 255 bytes that IssueBlock can announce.
std::string DialString(const Line& line) {
    std::string text = line.pauseDial ? "," : "W";
    return text.append(line.driver.config.dialPrefix.view()).append(line.header.phoneNumber.view()).append(1, '\0');
}

/// `Ok` for a result after which the call goes on.
Status StatusOfProgress(uint8_t result) {
    switch (result) {
        case 0x01:
        case 0x02:
        case 0x03: return CasErrorCode::Busy;
        case 0x10:
        case 0x11:
        case 0x1A: return CasErrorCode::NoAnswer;
        case 0x19: return CasErrorCode::NoFaxAnswered;
        default: return Status::Ok;
    }
}

// The line goes idle and the chain ends here. Stop is returned in place of MoveTo's usual GoOn.
Answer GiveUp(Line& line, CasErrorCode code) {
    line.FailCall(code);
    return MoveTo(line, BoardIdleState, Answer::Stop);
}

Answer DialAttentionEnd(Line& line, Event) { return EndAttention(line, DialNumber); }
Answer DialAttention(Line& line, Event) { return BeginAttention(line, DialAttentionEnd); }

Answer DialAwaitResult(Line& line, Event event) {
    if (event.code != EventCode::DialResult) return Answer::Stop;
    // A parameter of 0 means that the dialing itself succeeded; the outcome of the call is
    // followed from the next state on.
    return event.parameter == 0 ? MoveTo(line, DialProgressStart) : GiveUp(line, CasErrorCode::DialFailed);
}

Answer DialProgressStart(Line& line, Event) {
    return Issue(line, Command::FollowProgress, kProgressParameter, DialAwaitProgress);
}

Answer DialAwaitProgress(Line& line, Event event) {
    if (event.code == EventCode::Connected) {
        line.connectedSeen = true;
        return MoveTo(line, ConnectedStart, Answer::Stop);
    }
    // Other events are passed over, and the line keeps following the call.
    if (event.code != EventCode::CallProgress && event.code != EventCode::CallEnded) return Answer::Stop;
    // Recorded before it is judged, so callResult also holds a result after which the call goes
    // on.
    line.callResult = event.word();
    const Status status =
        event.code == EventCode::CallEnded ? CasErrorCode::RemoteHungUp : StatusOfProgress(event.parameter);
    return IsError(status) ? GiveUp(line, status) : Answer::Stop;
}

}  // namespace

Answer DialNumber(Line& line, Event) {
    if (IsBusy(line)) return Answer::Stop;
    if (AsksForAttention(line)) return MoveTo(line, DialAttention);
    // The string is a temporary that lasts until this statement ends. That is long enough, because
    // IssueBlock writes the bytes to the port before it returns. After an attention pair it is
    // built anew.
    return IssueBlock(line, Command::Dial, TextBytes(DialString(line)), DialAwaitResult, DialAttentionEnd);
}

}  // namespace driver::brooktrout
