#pragma once

#include <cstdint>
#include <map>

#include "driver/brooktrout/line.h"

namespace driver::brooktrout {

/// IRQ 0 is the timer's, without which no wait would end.
constexpr bool IsUsableIrq(uint8_t irq) { return irq > 0 && irq < pc::kIrqCount; }

/// Gives each line whose chain is at work a turn without an event.
void RunBoardStates(Driver& driver);

/// Hands the events of the boards to their lines' board states.
class IrqService {
public:
    IrqService(Driver& driver, BoardData& boards) : driver_(driver), boards_(boards) {}

    /// Hooks and unmasks each IRQ that a line uses.
    void Hook();
    /// Masks them again and restores their vectors.
    void Unhook();

private:
    void BoardIrqStub(uint8_t irq);
    void BoardIrqService(uint8_t irq);
    void SetMasked(uint8_t irq, bool masked);

    Driver& driver_;
    BoardData& boards_;
    std::map<uint8_t, InterruptHook> hooks_;  // by IRQ
};

}  // namespace driver::brooktrout
