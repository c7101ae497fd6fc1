#pragma once

#include "driver/satisfaxtion/line.h"

/// Blocks through the board's FIFO. A failure is recorded in the line.
namespace driver::satisfaxtion {

/// How long the board may take to get ready or to answer.
constexpr uint16_t kBoardTicks = 91;

/// Polls until `done` holds. False when it does not within that many ticks.
[[nodiscard]] bool PollBoard(Line& line, uint16_t ticks, const auto& done) {
    const Deadline deadline = line.driver.clock.After(ticks);
    // The board is asked once more after the deadline, because an interrupt may have used up the time.
    for (bool late = false; !done(); late = line.driver.clock.Passed(deadline)) {
        if (late) return false;
    }
    return true;
}

/// Takes the message that is waiting, of whatever kind.
CommandBlock ReadMessage(Line& line);

/// Reads the waiting messages up to the first response, and keeps an unsolicited one in the line. False without one.
bool ReadBoardResponse(Line& line, CommandBlock& response);
/// The same for those who expect none. True when there was one all the same.
bool DropBoardResponse(Line& line);

[[nodiscard]] bool WaitBoardResponse(Line& line, CommandBlock& response);
[[nodiscard]] bool WriteBoardCommand(Line& line, CommandBlock& block);

/// Takes the pending unsolicited message outside an exchange. True when there was one of this kind.
bool TakeUnsolicited(Line& line, Code kind = {});

/// Records the failure that the line's unsolicited message stands for. Returns false.
bool FailOnUnsolicited(Line& line);

}  // namespace driver::satisfaxtion
