#include "driver/satisfaxtion/board_status.h"

#include <utility>

#include "driver/satisfaxtion/ioctl.h"

namespace driver::satisfaxtion {
namespace {

void NotePhase(Line& line, CallPhase phase) {
    if (phase != CallPhase::None) line.call.callUnderWay = true;
    if (phase >= CallPhase::Sending) line.driver.clock.MarkConnected(line);
    // A file transfer goes on after the core has failed the job for a file that it could not read.
    if (line.errorFlag) return;
    if (phase == CallPhase::Dialling) line.header.status = Status::Taken;
    if (phase >= CallPhase::Sending) line.header.status = Status::Connected;
}

}  // namespace

std::optional<BoardStatus> ReadBoardStatus(Line& line) {
    const std::optional<CommandBlock> response = Ask(line, Code::LineStatus);
    if (!response) return std::nullopt;
    // Missing bytes would read as a call that has ended well.
    if (response->parameters().size() >= sizeof(BoardStatus)) return RecordAt<BoardStatus>(response->parameters());
    line.RecordFailure(CasErrorCode::BoardRefused);
    return std::nullopt;
}

std::optional<BoardStatus> ReadCallProgress(Line& line) {
    const std::optional<BoardStatus> status = ReadBoardStatus(line);
    if (!status) return std::nullopt;
    if (status->remoteWillSend()) {
        // Not a failure like the others: the line is to take the call, whatever has gone wrong with the job.
        line.Fail(CasErrorCode::RemoteWillSend);
        return std::nullopt;
    }
    NotePhase(line, status->phase());
    if (status->phase() == CallPhase::Sending && !FetchRemoteId(line)) return std::nullopt;
    return status;
}

bool FetchRemoteId(Line& line) {
    if (std::exchange(line.call.remoteIdFetched, true)) return true;
    const std::optional<CommandBlock> response = Ask(line, Code::RemoteStationId);
    if (!response) return false;
    const std::string_view id = AsText(response->parameters()).substr(0, StationId::kMaxLength);
    const size_t start = id.find_first_not_of(' ');
    if (start != std::string_view::npos) line.header.remoteStationId = id.substr(start);
    return true;
}

}  // namespace driver::satisfaxtion
