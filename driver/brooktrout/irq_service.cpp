#include "driver/brooktrout/irq_service.h"

#include "driver/brooktrout/events.h"

namespace driver::brooktrout {
namespace {

constexpr uint8_t kIrqsPerController = 8;
// No working board has this many, but an empty slot has no end of them.
constexpr int kMostEventsPerInterrupt = 32;

void RunChain(Line& line, Event event) {
    while (line.boardStateHandler(line, event) == Answer::GoOn) event = kNoEvent;
}

void ServeEvents(Line& line) {
    for (int served = 0; served < kMostEventsPerInterrupt; ++served) {
        const std::optional<Event> event = ReadBoardEvents(line);
        if (!event) return;
        RunChain(line, *event);
    }
}

}  // namespace

void RunBoardStates(Driver& driver) {
    ForEachActiveLine(driver, [](Line& line) {
        if (line.BoardIsIdle()) return;
        const pc::InterruptsDisabled undisturbed(line.cpu);
        RunChain(line, kNoEvent);
    });
}

void IrqService::Hook() {
    ForEachActiveLine(driver_, [this](const Line& line) {
        const uint8_t irq = line.irq;
        if (!IsUsableIrq(irq)) return;
        hooks_.try_emplace(irq, driver_.dos, pc::VectorOfIrq(irq), [this, irq](pc::Registers&) { BoardIrqStub(irq); });
    });
    for (auto& [irq, hook] : hooks_) {
        hook.Hook();
        SetMasked(irq, false);
    }
}

void IrqService::Unhook() {
    for (auto& [irq, hook] : hooks_) {
        SetMasked(irq, true);
        hook.Unhook();
    }
}

void IrqService::BoardIrqStub(uint8_t irq) {
    BoardIrqService(irq);
    if (irq >= kIrqsPerController) driver_.cpu.WritePort(pc::kSlaveCommandPort, pc::kEndOfInterrupt);
    driver_.cpu.WritePort(pc::kMasterCommandPort, pc::kEndOfInterrupt);
}

void IrqService::BoardIrqService(uint8_t irq) {
    boards_.dmaReleased = false;
    ForEachActiveLine(driver_, [irq](Line& line) {
        if (line.irq == irq) ServeEvents(line);
    });
    // A line that waits for the channel need not wait for the next tick too.
    if (boards_.dmaReleased) RunBoardStates(driver_);
}

void IrqService::SetMasked(uint8_t irq, bool masked) {
    const uint16_t port = irq < kIrqsPerController ? pc::kMasterMaskPort : pc::kSlaveMaskPort;
    const uint8_t bit = 1 << irq % kIrqsPerController;
    const uint8_t mask = driver_.cpu.ReadPort(port);
    driver_.cpu.WritePort(port, masked ? mask | bit : mask & ~bit);
}

}  // namespace driver::brooktrout
