#pragma once

#include "driver/brooktrout/line.h"

/// What the board states are made of, and where their chains begin.
namespace driver::brooktrout {

BoardState DownloadSetMode, ResetChannel, DialNumber, ConnectedStart, ReceiveIdle;

/// Ends the line's chain wherever it is, so that it holds up no other line.
void StopBoardState(Line& line);
/// For each tick: restarts a line whose board hangs in the answer chain, which keeps the line from its tasks.
void WatchAnswerChain(Line& line);

inline Answer MoveTo(Line& line, BoardStateHandler next, Answer answer = Answer::GoOn) {
    line.boardStateHandler = next;
    return answer;
}

inline uint8_t ReadStatus(Line& line) { return line.cpu.ReadPort(line.statusPort()); }
inline bool IsBusy(Line& line) { return (ReadStatus(line) & kBusy) != 0; }
/// For a channel that is known not to be busy.
void WriteCommand(Line& line, Command command, uint8_t parameter);

/// Writes the command and moves on, unless the channel is busy.
Answer Issue(Line& line, Command command, uint8_t parameter, BoardStateHandler next);
/// The same with a data block. A channel that asks for attention gets the first command of the attention pair instead,
/// and the line moves to `attentionEnd`.
Answer IssueBlock(Line& line, Command command, ByteView block, BoardStateHandler next, BoardStateHandler attentionEnd);

/// The two commands of the attention pair.
inline Answer BeginAttention(Line& line, BoardStateHandler end) { return Issue(line, Command::Pause, 0, end); }
inline Answer EndAttention(Line& line, BoardStateHandler back) { return Issue(line, Command::Resume, 0, back); }
inline bool AsksForAttention(Line& line) { return (ReadStatus(line) & kAttention) != 0; }

inline Answer Await(Line& line, Event event, EventCode awaited, BoardStateHandler next) {
    return event.code == awaited ? MoveTo(line, next) : Answer::Stop;
}
/// The board's call for data may have been read while the line was in another state.
Answer AwaitReady(Line& line, BoardStateHandler next);
Answer AwaitDeadline(Line& line, BoardStateHandler next);

}  // namespace driver::brooktrout
