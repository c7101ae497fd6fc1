#pragma once

#include "driver/satisfaxtion/line.h"

/// The three ways into a reception (a call that rings, a poll, a send that is turned round), and its data.
namespace driver::satisfaxtion {

/// From the timer interrupt: hands each resting line whose board has something to say to `HardwareTick2`.
void PollIdleLines(Driver& driver);
void HardwareTick2(LineRecord& record);

void StartPolledReceive(Line& line, StateHandler next, StateHandler fail);
void ReceiveAfterSend(LineRecord& record);

Received ReceiveData(Line& line, ByteSpan buffer);

}  // namespace driver::satisfaxtion
