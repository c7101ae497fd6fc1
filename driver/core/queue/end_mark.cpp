#include "driver/core/queue/end_mark.h"

namespace driver {
namespace {

constexpr uint8_t kEnded = 1;

// FNV-1a over the header without its mark, and then the slot.
uint32_t CheckOf(ControlHeader task, uint16_t slot) {
    ClearEndMark(task);
    uint32_t check = 2166136261U;
    const auto add = [&](uint8_t byte) { check = (check ^ byte) * 16777619U; };
    for (const uint8_t byte : BytesOf(task)) add(byte);
    add(LowByte(slot));
    add(HighByte(slot));
    return check;
}

}  // namespace

void MarkEnded(ControlHeader& task, uint16_t slot) {
    task.endCheck = CheckOf(task, slot);
    task.endMark = kEnded;
}

bool WasEndedHere(const ControlHeader& task, uint16_t slot) {
    return task.endMark == kEnded && HasEnded(task.status) && task.endCheck == CheckOf(task, slot);
}

void ClearEndMark(ControlHeader& header) {
    header.endMark = 0;
    header.endCheck = 0;
}

}  // namespace driver
