#include "driver/core/cas/functions.h"

namespace driver::cas {
namespace {

QueueSearchState NewSearch(const Registers& registers, uint16_t fromSlot) {
    return {.slot = fromSlot,
            .statusFilter = registers.cx,
            .descending = registers.dh() != 0,
            .mask = MembershipOf(QueueIn(registers.dl()))};
}

Result Search(Driver& driver, Registers& registers, QueueSearchState& state) {
    const std::optional<QueueIndexRecord> found = driver.queue.SearchQueue(state);
    if (!found) return CasErrorCode::NotFound;
    registers.bx = state.slot;
    registers.cx = StatusWord(found->status);
    registers.dx = MakeWord(found->userByte, static_cast<uint8_t>(found->eventType));
    return Status::Ok;
}

// The data pump slows down for a while after these.
Result TimedSearch(Driver& driver, Registers& registers, QueueSearchState& state) {
    const Result result = Search(driver, registers, state);
    driver.lastFindSeconds = driver.clock.TickSeconds();
    return result;
}

}  // namespace

Result FindFirst(Driver& driver, Registers& registers) {
    driver.searches[registers.dl()] = NewSearch(registers, kCasAny);
    return FindNext(driver, registers);
}

Result FindNext(Driver& driver, Registers& registers) {
    return TimedSearch(driver, registers, driver.searches[registers.dl()]);
}

Result FindFirstFromSlot(Driver& driver, Registers& registers) {
    QueueSearchState state = NewSearch(registers, registers.bx);
    return TimedSearch(driver, registers, state);
}

Result FindFirstByUserWords(Driver& driver, Registers& registers) {
    QueueSearchState& state = driver.searches[registers.dl()];
    state = NewSearch(registers, registers.bx);
    state.userFilter1 = registers.si;
    state.userFilter2 = registers.di;
    return Search(driver, registers, state);
}

}  // namespace driver::cas
