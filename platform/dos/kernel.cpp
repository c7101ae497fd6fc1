/*
 * Keeps track of the current program, the memory that resident programs hold and their handle
 * limits, and passes vector, clock and idle requests on to the machine. Services open a `Call`,
 * which marks DOS as busy before the time of the call goes by, so interrupt code that runs
 * meanwhile can see it.
 */
#include "platform/dos/kernel.h"

namespace dos {
namespace {

using namespace std::chrono_literals;

constexpr pc::Time kCallTime = 30us;
constexpr Psp kShell = 0x0D00;
constexpr uint16_t kShellParagraphs = 0x0500;
// The usual twenty, less the five standard devices.
constexpr size_t kDefaultHandleCount = 15;

}  // namespace

Kernel::Call::Call(Kernel& kernel) : kernel_(kernel) {
    ++kernel_.inDos_;
    kernel_.pc.cpu.Spend(kCallTime);
}

Kernel::Kernel(pc::Pc& machine) : pc(machine), current_(kShell), resident_{{kShell, kShellParagraphs}} {
    // Until a program installs its own handler, critical errors fail. The vector holds this
    // member's address, so the kernel must stay where it is.
    failCriticalError_ = [](pc::Registers& registers) { registers.ax = kFailCriticalError; };
    pc.cpu.SetVector(kCriticalErrorInterrupt, &failCriticalError_);
}

Psp Kernel::StartProgram() {
    current_ = FirstFreeSegment();
    // An earlier program may have had this segment, and its handle limit must not pass to the new
    // one.
    handleCounts_.erase(current_);
    return current_;
}

void Kernel::EndProgram(uint16_t residentParagraphs) {
    const Call call(*this);
    if (residentParagraphs > 0) resident_[current_] = residentParagraphs;
    current_ = kShell;
}

void Kernel::FreeMemory(Psp program) {
    const Call call(*this);
    resident_.erase(program);
}

// The map is ordered by segment, so its last entry is the highest: with the shell alone, 0x0D00 +
// 0x0500 = 0x1200. Gaps that `FreeMemory` leaves lower down are not reused.
uint16_t Kernel::FirstFreeSegment() const { return resident_.rbegin()->first + resident_.rbegin()->second; }

Psp Kernel::GetPsp() {
    const Call call(*this);
    return current_;
}

void Kernel::SetPsp(Psp program) {
    const Call call(*this);
    current_ = program;
}

size_t Kernel::HandleCount() const {
    const auto found = handleCounts_.find(current_);
    return found == handleCounts_.end() ? kDefaultHandleCount : found->second;
}

pc::Vector Kernel::GetVector(uint8_t number) {
    const Call call(*this);
    return pc.cpu.GetVector(number);
}

void Kernel::SetVector(uint8_t number, pc::Vector vector) {
    const Call call(*this);
    pc.cpu.SetVector(number, vector);
}

void Kernel::WriteConsole(std::string_view text) {
    const Call call(*this);
    screen += text;
}

formats::DateTime Kernel::GetDateTime() {
    const Call call(*this);
    return pc.bios.Now();
}

std::optional<ServerTime> Kernel::GetServerDateTime() {
    const Call call(*this);
    return fileServerClock ? std::optional(fileServerClock()) : std::nullopt;
}

void Kernel::Idle() {
    const Call call(*this);
    pc::Registers registers;
    pc.cpu.Interrupt(kIdleInterrupt, registers);
}

bool Kernel::RaiseCriticalError() {
    pc::Registers registers;
    criticalError_ = 1;
    pc.cpu.Interrupt(kCriticalErrorInterrupt, registers);
    criticalError_ = 0;
    // Every answer but ignore counts as a failure.
    return registers.al() == kIgnoreCriticalError;
}

}  // namespace dos
