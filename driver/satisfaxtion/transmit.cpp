/*
 * Feeds a job's data to the board as fast as it takes them, and then watches the call to its end.
 * `FeedWorkFile` reads a block and gives it to `WriteBoardData`; whatever the board leaves is kept
 * in `line.retry` and offered again by `RetryBoardData`. After the last page `WatchSendEnd` takes
 * over. The marks `dialIssued` and `abortSent` keep a job from dialling or aborting twice.
 */
#include "driver/satisfaxtion/transmit.h"

#include <tuple>
#include <utility>

#include "driver/satisfaxtion/board_status.h"
#include "driver/satisfaxtion/call_setup.h"
#include "driver/satisfaxtion/ioctl.h"

namespace driver::satisfaxtion {
namespace {

constexpr int kOffersInARow = 2;

// The mark is set before the call is placed, so a failed attempt is not repeated.
bool DialOnce(Line& line) { return std::exchange(line.call.dialIssued, true) || PlaceCall(line); }

/// Sets the timer for the next look at the board, or fails the job if it has stalled.
bool WaitForProgress(Line& line, const BoardStatus& status) {
    // Any change in the room, up or down, counts as progress. Only looks that find the same figure
    // as the one before add to the stall time.
    if (std::exchange(line.lastRoom, status.room) == status.room) {
        return line.WaitWithin(kPollTicks, kStallTicks) || line.RecordFailure(CasErrorCode::TimeOut);
    }
    line.timeoutSum = 0;
    line.timer = kPollTicks;
    return true;
}

/// Leaves in `data` what the board has not taken, and has then set the timer for the next offer.
bool Offer(Line& line, ByteView& data) {
    const std::optional<BoardStatus> status = ReadCallProgress(line);
    if (!status) return false;
    // Both offers go by the one status read above. If a block of 1000 bytes loses 600 and then
    // 300, the last 100 stay in `data` for the next offer. An emptied block returns at once, with
    // no timer set and no dialling.
    for (int offer = 0; offer < kOffersInARow && status->hasRoomForBlock(); ++offer) {
        const std::optional<size_t> taken = WriteData(line, data);
        if (!taken) return false;
        data = data.subspan(*taken);
        if (data.empty()) return true;
        // Bytes taken are progress even if the next status shows the same room as before.
        if (*taken != 0) line.timeoutSum = 0;
    }
    return DialOnce(line) && WaitForProgress(line, *status);
}

void FailOnWorkFile(Line& line) {
    line.RecordFailure(DosErrorCode(line.driver.dos));
    line.state = line.savedFail;
}

void EndSentPage(Line& line) {
    if (!Ask(line, Code::EndOfPage)) {
        line.state = line.savedFail;
        return;
    }
    // The data of a page that the abort has cut short were discarded, and it has not been sent.
    if (!line.call.abortSent) line.CountPageSent();
    WorkFile& file = line.converter.workFile();
    if (!file.NextPage()) return FailOnWorkFile(line);
    // If there is another page, the state is still `FeedWorkFile`, which goes on with it.
    if (!file.HasPage()) line.state = WatchSendEnd;
}

}  // namespace

void AbortOnce(Line& line) {
    if (std::exchange(line.call.abortSent, true)) return;
    // `WatchSendEnd` accepts the end of a call only once one was under way. Without this mark, a
    // job aborted before its call would wait there until it stalled.
    line.call.callUnderWay = true;
    line.call.dialIssued = true;
    std::ignore = Tell(line, {CommandBlock(Code::EndCall), CommandBlock(Code::CancelJob)});
}

void WriteBoardData(Line& line, StateHandler next, StateHandler fail, ByteView data) {
    if (line.abortRequested && !data.empty()) {
        AbortOnce(line);
        data = {};
    }
    const bool offered = data.empty() || Offer(line, data);
    if (offered && !data.empty()) {
        // Only the untaken rest is kept, so no byte is sent twice.
        line.retry = {next, fail, data};
        line.state = RetryBoardData;
        return;
    }
    line.timeoutSum = 0;
    line.state = offered ? next : fail;
}

// Goes through `WriteBoardData` again, so an abort that came during the wait discards the rest of
// the block.
void RetryBoardData(LineRecord& record) {
    Line& line = Line::Of(record);
    line.driver.clock.UpdateConnectTime(line);
    WriteBoardData(line, line.retry.next, line.retry.fail, line.retry.data);
}

void FeedWorkFile(LineRecord& record) {
    Line& line = Line::Of(record);
    line.driver.clock.UpdateConnectTime(line);
    WorkFile& file = line.converter.workFile();
    if (file.AtPageEnd()) return EndSentPage(line);
    const std::optional<ByteSpan> block = file.Read(line.hardwareBuffer);
    if (!block) return FailOnWorkFile(line);
    WriteBoardData(line, FeedWorkFile, line.savedFail, *block);
}

void WatchSendEnd(LineRecord& record) {
    Line& line = Line::Of(record);
    line.driver.clock.UpdateConnectTime(line);
    if (line.abortRequested) AbortOnce(line);
    // A job small enough to fit on the board whole has not dialled yet, and does so here.
    const std::optional<BoardStatus> status = DialOnce(line) ? ReadCallProgress(line) : std::nullopt;
    // Just after dialling the board may not be in a call yet, so `inCall` alone would end the job
    // too early.
    if (status && line.call.callUnderWay && !status->inCall()) {
        line.endOfJob = true;
        line.state = line.savedNext;
    } else if (!status || !WaitForProgress(line, *status)) {
        line.state = line.savedFail;
    }
}

}  // namespace driver::satisfaxtion
