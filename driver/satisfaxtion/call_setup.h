#pragma once

#include <functional>

#include "driver/satisfaxtion/line.h"

/// What the board is told before a call and between calls. A failure is recorded in the line.
namespace driver::satisfaxtion {

/// Runs commands at a moment when the board may answer a call. When it has, or had already, they stop before the next
/// command and fail, and the call is left to be received: by the tick poll, or after a job that gives way to it.
[[nodiscard]] bool KeepingIncomingCall(Line& line, const std::function<bool()>& commands);
/// Whether the board has answered a call that is left to be received.
bool HoldsIncomingCall(const Line& line);

[[nodiscard]] bool CheckLineStatus(Line& line);

/// Ends any call, and gives the settings that every call starts from.
[[nodiscard]] bool ConfigureCall(Line& line);
/// Stores `next` or `fail` in the line's state, and says which.
bool RestartLine(Line& line, StateHandler next, StateHandler fail);

bool StartAnswering(Line& line);
bool StopAnswering(Line& line);

/// Sets how the board answers (0 rings: not at all), and which way the data of the next call go.
[[nodiscard]] bool PrepareToSend(Line& line, uint8_t answerRings);
[[nodiscard]] bool PrepareToPoll(Line& line);

/// Keeps the job's number for `PlaceCall`.
[[nodiscard]] bool KeepNumber(Line& line);
/// Dials, unless the board is occupied.
[[nodiscard]] bool PlaceCall(Line& line);

}  // namespace driver::satisfaxtion
