#pragma once

#include <cstdint>

#include "driver/core/vocabulary.h"

/// The mark that the driver gives the .TSK of a task that it has ended, while the task's .LOG waits to be written: so
/// marked, the task keeps its end across a restart instead of being sent again. The mark is 1 in byte 123 and, in the
/// four bytes at 142, a check value of the rest of the header and of the slot. A program that leaves any bytes in
/// those reserved fields does not make it by chance, nor does a marked file copied under another slot's name.
namespace driver {

/// Gives the header, as it now stands, the mark for this slot. Every later change to the header must mark it anew.
void MarkEnded(ControlHeader& task, uint16_t slot);

/// True when the header has an end status and the mark that `MarkEnded` gave it for this slot.
[[nodiscard]] bool WasEndedHere(const ControlHeader& task, uint16_t slot);

/// For a submitted task and a log entry, which never carry the mark.
void ClearEndMark(ControlHeader& header);

}  // namespace driver
