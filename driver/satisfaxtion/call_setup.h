#pragma once

#include "driver/satisfaxtion/line.h"

/// What the board is told before a call and between calls. A failure is recorded in the line.
namespace driver::satisfaxtion {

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
