#pragma once

#include "driver/satisfaxtion/line.h"

/// The steps of a send job, as the `HardwareInterface` describes them. Pages go through the work file; the files of a
/// binary file transfer go straight to the board.
namespace driver::satisfaxtion {

void OpenWorkFile(Line& line, StateHandler next, StateHandler fail);
void ConvertSendData(Line& line, StateHandler next, StateHandler fail, ByteView data);
void EndWorkPage(Line& line, StateHandler next, StateHandler fail);
/// The first call of a job sends its control file ahead.
void SendBinaryFile(Line& line, StateHandler next, StateHandler fail);
void StartWorkFileSend(Line& line, StateHandler next, StateHandler fail);
void DeleteWorkFile(Line& line);

}  // namespace driver::satisfaxtion
