#pragma once

#include "driver/satisfaxtion/line.h"

/// Getting a job's data to the board, and seeing its call through.
namespace driver::satisfaxtion {

/// Ends the call, whether the board takes the commands or not. A job that has not dialled yet never will.
void AbortOnce(Line& line);

/// Hands the board at most a block, which must stay as it is until `next` runs. The first time that the board has no
/// room, it dials. After an abort it discards the data.
void WriteBoardData(Line& line, StateHandler next, StateHandler fail, ByteView data);
void RetryBoardData(LineRecord& record);

void FeedWorkFile(LineRecord& record);
void WatchSendEnd(LineRecord& record);

}  // namespace driver::satisfaxtion
