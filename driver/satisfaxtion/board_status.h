#pragma once

#include <optional>

#include "driver/satisfaxtion/line.h"

namespace driver::satisfaxtion {

enum class CallPhase : uint8_t { None, Dialling, Greeting, Sending, Receiving };

/// The response to `Code::LineStatus`.
struct BoardStatus {
    uint8_t flags = 0;
    uint8_t progress = 0;
    uint8_t room = 0;       ///< In the transmit buffer. Any change is progress.
    uint8_t pagesHeld = 0;  ///< In a call this includes the page that is still to come.

    bool takesJob() const { return (flags & 0x01) == 0 && (progress & 0x40) == 0; }
    bool fine() const { return (flags & 0x02) == 0; }
    bool remoteWillSend() const { return (flags & 0x04) != 0; }
    bool fileTransfer() const { return (flags & 0x10) != 0; }
    bool movesData() const { return (flags & 0x40) == 0; }
    bool inCall() const { return (flags & 0x80) != 0; }
    CallPhase phase() const { return static_cast<CallPhase>(progress & 0x07); }
    bool hasRoomForBlock() const { return room >= 4; }
};
static_assert(sizeof(BoardStatus) == 4);

[[nodiscard]] std::optional<BoardStatus> ReadBoardStatus(Line& line);

/// The same while sending: it also brings the job's status, connect time and remote station id up to date.
[[nodiscard]] std::optional<BoardStatus> ReadCallProgress(Line& line);

/// Puts the remote station id into the header, unless that has been done in this call.
[[nodiscard]] bool FetchRemoteId(Line& line);

}  // namespace driver::satisfaxtion
