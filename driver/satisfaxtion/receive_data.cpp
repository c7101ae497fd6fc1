#include <utility>

#include "driver/satisfaxtion/board_status.h"
#include "driver/satisfaxtion/ioctl.h"
#include "driver/satisfaxtion/receive.h"

namespace driver::satisfaxtion {
namespace {

using Kind = Received::Kind;

/// What one look at the board gives the core. Without a value the board is asked again.
using Finding = std::optional<Received>;
constexpr Received kNothing{};

// A board that never comes to the first file must not hold the other lines up.
constexpr int kMaxLooks = 64;

Received ReadFileName(Line& line, ByteSpan buffer) {
    const std::optional<CommandBlock> response = Ask(line, Code::ReceivedFileName);
    if (!response) return kNothing;
    const std::string_view name = TextUpToNul(response->parameters()).substr(0, buffer.size() - 1);
    *std::copy(name.begin(), name.end(), buffer.begin()) = 0;
    return Ask(line, Code::ReceivedFileSize) ? Received{Kind::FileName, name.size() + 1} : kNothing;
}

Finding TakeData(Line& line, const BoardStatus& status, ByteSpan buffer) {
    line.fineReceived = status.fine();
    if (status.phase() == CallPhase::Receiving && !FetchRemoteId(line)) return kNothing;
    if (status.fileTransfer() && std::exchange(line.call.newPage, false)) return ReadFileName(line, buffer);

    const size_t count = ReadData(line, buffer).value_or(0);
    if (count == 0) return kNothing;
    if (!status.fileTransfer()) return Received{Kind::PageData, count};
    return line.call.transferStarted ? Finding({Kind::FileData, count}) : std::nullopt;
}

Finding PassBoundary(Line& line, const BoardStatus& status) {
    if (!Ask(line, Code::EndOfPage)) return kNothing;
    line.CountPageReceived();
    line.call.newPage = true;
    // What precedes the first boundary of a file transfer is not a file.
    if (status.inCall() && status.fileTransfer() && !std::exchange(line.call.transferStarted, true))
        return std::nullopt;
    return Received{Kind::Boundary};
}

Finding Look(Line& line, ByteSpan buffer) {
    const std::optional<BoardStatus> status = ReadBoardStatus(line);
    if (!status) return kNothing;
    if (status->movesData()) return TakeData(line, *status, buffer);
    if (status->pagesHeld > (status->inCall() ? 1 : 0)) return PassBoundary(line, *status);
    if (status->inCall()) return kNothing;
    line.endOfJob = true;
    return Received{Kind::CallEnded};
}

}  // namespace

Received ReceiveData(Line& line, ByteSpan buffer) {
    for (int look = 0; look < kMaxLooks; ++look) {
        if (const Finding finding = Look(line, buffer)) return *finding;
    }
    return kNothing;
}

}  // namespace driver::satisfaxtion
