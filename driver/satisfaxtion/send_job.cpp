/*
 * Takes a send job from set-up to clean-up, in one of two shapes that `SendsFiles` chooses. Pages
 * are converted into the work file and reach the board only after `StartWorkFileSend` enters
 * `FeedWorkFile`. Files are announced by name and size, and their data go to the board as they
 * come. Each step that is given `next` and `fail` passes control on through them, and
 * `call.transferStarted` tells the first file step of a job from later ones.
 */
#include "driver/satisfaxtion/send_job.h"

#include <tuple>
#include <utility>

#include "driver/core/tasks/states.h"
#include "driver/satisfaxtion/call_setup.h"
#include "driver/satisfaxtion/ioctl.h"
#include "driver/satisfaxtion/messages.h"
#include "driver/satisfaxtion/transmit.h"

namespace driver::satisfaxtion {
namespace {

constexpr std::string_view kControlFileName = "TALWYN_QDB";

bool ProgramCall(Line& line) {
    const bool waitsToBePolled = line.header.eventType == EventType::PolledSend;
    // A job that waits to be polled counts as dialled from the start, so the transmit steps never
    // place a call for it.
    line.call.dialIssued = waitsToBePolled;
    return ConfigureCall(line) && PrepareToSend(line, waitsToBePolled ? 1 : 0) &&
           Tell(line, {CommandBlock::WithByte(Code::Resolution, line.header.transferType == TransferType::Normal),
                       CommandBlock::WithWord(Code::CallKind, line.SendsFiles())}) &&
           KeepNumber(line);
}

// The name goes out in capitals with a closing NUL: "a.txt" becomes the six characters of "A.TXT"
// and the NUL.
bool AnnounceName(Line& line, std::string_view name) {
    return IoctlWrite(line, CommandBlock(Code::SendFileName, TextBytes(ToUpper(name) + '\0')));
}

bool AnnounceSize(Line& line, Le<uint32_t> size) {
    return IoctlWrite(line, CommandBlock(Code::SendFileSize, BytesOf(size)));
}

bool AnnounceControlFile(Line& line) {
    if (!AnnounceName(line, kControlFileName)) return false;
    const std::optional<uint32_t> size = line.controlHandle.SeekToEnd();
    // Finding the size leaves the file at its end, and `SendControlFile` reads from the current
    // position, so it must go back to the start.
    if (!size || !line.controlHandle.Seek(0)) return line.RecordFailure(DosErrorCode(line.driver.dos));
    return AnnounceSize(line, *size);
}

bool AnnounceDataFile(Line& line) {
    // Keeps what follows the last backslash or colon. In "C:\FAX\A.TXT" that is the backslash at
    // index 6, so the name starts at 7. With neither, `npos + 1` wraps to 0 and the whole path is
    // the name.
    const std::string_view path = line.fileRecord.path.view();
    return AnnounceName(line, path.substr(path.find_last_of("\\:") + 1)) &&
           AnnounceSize(line, line.fileRecord.fileSize);
}

// Runs once for each block, as `WriteBoardData` returns here when the board has taken the last
// one. An empty read is the end of the file.
void SendControlFile(LineRecord& record) {
    Line& line = Line::Of(record);
    const std::optional<ByteSpan> block = line.controlHandle.ReadSome(line.dataBuffer);
    if (!block) return line.Fail(DosErrorCode(line.driver.dos), line.savedFail);
    if (!block->empty()) return WriteBoardData(line, SendControlFile, line.savedFail, *block);
    // `transferStarted` is set by now, so this second pass announces the data file, and only then
    // does the caller's `next` run.
    if (Ask(line, Code::EndOfPage)) return SendBinaryFile(line, line.savedNext, line.savedFail);
    line.state = line.savedFail;
}

}  // namespace

void OpenWorkFile(Line& line, StateHandler next, StateHandler fail) {
    DropBoardResponse(line);
    if (!HoldsIncomingCall(line)) TakeUnsolicited(line);
    // Must come before `ProgramCall`, which sets `dialIssued` in the fresh record.
    line.call = {};
    if (!line.converter.Open()) {
        const std::string path = line.converter.workFile().Path();
        return line.Fail(line.driver.log.LogDosError(line, "Cannot create work file", path), fail);
    }
    line.state = KeepingIncomingCall(line, [&] { return ProgramCall(line); }) ? next : fail;
}

void ConvertSendData(Line& line, StateHandler next, StateHandler fail, ByteView data) {
    if (line.SendsFiles()) return WriteBoardData(line, next, fail, data);
    line.converter.ConvertSendData(next, fail, data);
}

void EndWorkPage(Line& line, StateHandler next, StateHandler fail) {
    if (!line.SendsFiles()) return line.converter.EndWorkPage(next, fail);
    // A file that an abort has cut short must not reach the other side as a whole one, nor count as sent.
    if (line.abortRequested) {
        AbortOnce(line);
    } else {
        line.CountPageSent();
    }
    // The boundary is sent after an abort too, and its answer alone picks the handler.
    line.state = Ask(line, Code::EndOfPage) ? next : fail;
}

void SendBinaryFile(Line& line, StateHandler next, StateHandler fail) {
    if (std::exchange(line.call.transferStarted, true)) {
        line.state = AnnounceDataFile(line) ? next : fail;
    } else {
        line.Enter(AnnounceControlFile(line) ? SendControlFile : fail, next, fail);
    }
}

void StartWorkFileSend(Line& line, StateHandler next, StateHandler fail) {
    if (line.SendsFiles()) {
        // With no file begun there is no transfer to see through, so the job fails with the status
        // that the header already holds. A later error still goes to `WatchSendEnd`.
        const bool failedBeforeFirstFile = line.errorFlag && !line.call.transferStarted;
        if (failedBeforeFirstFile) return line.Fail(line.header.status, fail);
        return line.Enter(WatchSendEnd, next, fail);
    }
    // From here on these count the pages that have gone to the board.
    line.header.pagesSent = 0;
    line.fileRecord.pagesSent = 0;
    if (line.converter.RewindForSending(fail)) line.Enter(FeedWorkFile, next, fail);
}

void DeleteWorkFile(Line& line) {
    line.converter.workFile().Delete();
    // The caller gave no `fail` handler, so a line that cannot go back to answering is not
    // reported here.
    if (AnswersCalls(line)) std::ignore = KeepingIncomingCall(line, [&] { return StartAnswering(line); });
}

}  // namespace driver::satisfaxtion
