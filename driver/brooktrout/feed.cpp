#include "driver/brooktrout/feed.h"

#include <utility>

#include "driver/brooktrout/board_state.h"

namespace driver::brooktrout {
namespace {

constexpr uint32_t kTicksWithoutProgress = 5460;
// What a time-out leaves in `callResult`.
constexpr int16_t kRingStayedFull = -1;
constexpr int16_t kCallDidNotEnd = -2;

void NoteProgress(Line& line) { line.hardwareDeadline = line.driver.clock.After(kTicksWithoutProgress); }

void StartDialling(Line& line) {
    if (!std::exchange(line.dialStarted, true)) line.boardStateHandler = DialNumber;
}

void EndJob(Line& line, Status status) {
    StopBoardState(line);
    line.FailCall(status);
    line.state = line.feedFail;
}

/// Keeps the connect time. False when the job has been aborted.
bool CallGoesOn(Line& line) {
    if (line.connectedSeen) line.driver.clock.TrackConnection(line);
    if (!line.abortRequested) return true;
    StopBoardState(line);
    line.Fail(Status::Aborted, line.feedFail);
    return false;
}

void WaitForBoard(Line& line, int16_t resultOfTimeOut) {
    line.timer = 1;
    if (!line.driver.clock.Passed(line.hardwareDeadline)) return;
    EndJob(line, CasErrorCode::TimeOut);
    line.callResult = resultOfTimeOut;
}

/// False when DOS fails.
bool FeedBlock(Line& line, WorkFile& file) {
    if (file.AtPageEnd()) {
        if (!file.NextPage()) return false;
        line.ring.CommitMarker(file.HasPage());
        return true;
    }
    const std::optional<ByteSpan> data = file.Read(line.ring.producer().data);
    if (data) line.ring.CommitData(data->size());
    return data.has_value();
}

}  // namespace

void StartFeeding(Line& line, StateHandler next, StateHandler fail) {
    line.state = FeedWorkFile;
    line.timer = 1;
    line.feedNext = next;
    line.feedFail = fail;
    line.dialStarted = line.connectedSeen = false;
    line.ring.Clear();
    NoteProgress(line);
}

void FeedWorkFile(LineRecord& record) {
    Line& line = AsLine(record);
    if (!CallGoesOn(line)) return;
    if (line.ring.full()) {
        if (line.errorFlag) return EndJob(line, line.header.status);
        StartDialling(line);
        return WaitForBoard(line, kRingStayedFull);
    }
    WorkFile& file = line.converter.workFile();
    if (!FeedBlock(line, file)) return EndJob(line, DosErrorCode(line.driver.dos));
    NoteProgress(line);
    if (file.HasPage()) return;
    StartDialling(line);
    line.state = AwaitWorkFileSent;
}

void AwaitWorkFileSent(LineRecord& record) {
    Line& line = AsLine(record);
    if (!CallGoesOn(line)) return;
    if (!line.BoardIsIdle()) return WaitForBoard(line, kCallDidNotEnd);
    line.state = line.feedNext;
    line.endOfJob = true;
}

}  // namespace driver::brooktrout
