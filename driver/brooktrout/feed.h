#pragma once

#include "driver/brooktrout/line.h"

/// The states that move a converted job from its work file into the ring, and watch over its call.
namespace driver::brooktrout {

void StartFeeding(Line& line, StateHandler next, StateHandler fail);

void FeedWorkFile(LineRecord& record);
void AwaitWorkFileSent(LineRecord& record);

}  // namespace driver::brooktrout
