#include "driver/core/scheduler.h"

#include <algorithm>
#include <utility>

namespace driver {
namespace {

constexpr uint16_t kSendHoldOffTicks = 182;
constexpr uint16_t kMostLostTicks = 18;
constexpr uint16_t kDivideInstructionSize = 2;

// Nobody can be asked during a pass. Older versions of DOS cannot fail a call.
uint8_t CriticalErrorAnswer(const dos::Dos& dos) {
    return dos.version >= dos::Version{3, 10} ? dos::kFailCriticalError : dos::kIgnoreCriticalError;
}

}  // namespace

Scheduler::Scheduler(dos::Dos& dos, dos::Psp psp, const ConfigImage& config, const Settings& settings, LineTable& lines,
                     HardwareInterface& hardware, TransactionLog& log)
    : dos_(dos),
      cpu_(dos.pc.cpu),
      psp_(psp),
      config_(config),
      settings_(settings),
      lines_(lines),
      hardware_(hardware),
      log_(log),
      timerHook_(dos, pc::kTimerInterrupt, [this](pc::Registers& registers) { OnTimer(registers); }),
      idleHook_(dos, dos::kIdleInterrupt, [this](pc::Registers& registers) { OnIdle(registers); }),
      diskHook_(dos, pc::kDiskInterrupt, [this](pc::Registers& registers) { OnDisk(registers); }),
      criticalErrorHook_(dos, dos::kCriticalErrorInterrupt,
                         [this](pc::Registers& registers) { registers.ax = CriticalErrorAnswer(dos_); }),
      divideErrorHook_(dos, pc::kDivideErrorInterrupt, [this](pc::Registers& registers) {
          divideErrorRecord_ = registers.resumeAt;
          registers.resumeAt.offset += kDivideInstructionSize;
      }) {}

void Scheduler::Hook() {
    for (InterruptHook* hook : {&timerHook_, &idleHook_, &diskHook_}) hook->Hook();
}

bool Scheduler::OwnsItsVectors() { return timerHook_.OwnsVector() && idleHook_.OwnsVector() && diskHook_.OwnsVector(); }

void Scheduler::Unhook() {
    for (InterruptHook* hook : {&timerHook_, &idleHook_, &diskHook_}) hook->Unhook();
}

void Scheduler::HoldOffSending() { sendHoldOff_ = kSendHoldOffTicks; }

Scheduler::CasCall::CasCall(Scheduler& scheduler) : scheduler_(scheduler) {
    while (scheduler_.lostTicks_ >= kMostLostTicks) scheduler_.cpu_.WaitForDevices();
    ++scheduler_.apiBusy_;
    ++scheduler_.passRunning_;
}

Scheduler::CasCall::~CasCall() {
    --scheduler_.passRunning_;
    --scheduler_.apiBusy_;
}

void Scheduler::ReportCounters(AllLinesStatus& status) const {
    status.tickCount = tickCount_;
    status.idleCallCount = idleCallCount_;
    status.passCount = passCount_;
    status.wakeMask = wakeMask_;
    status.passRunning = passRunning_;
    status.diskBusy = diskBusy_;
}

void Scheduler::OnTimer(pc::Registers& registers) {
    timerHook_.CallPrevious(registers);
    if (InsideAnotherInterrupt()) return;

    ++tickCount_;
    hardware_.HardwareTick();
    if (sendHoldOff_ != 0 && --sendHoldOff_ == 0) sendingAllowed_ = true;
    if (wakeMask_ == 0) return;

    ++ticksSincePass_;
    if (throttleCounter_ < 0) {
        ++throttleCounter_;
    } else if (passRunning_ != 0) {
        ++throttleCounter_;
        if (apiBusy_ != 0) ++lostTicks_;
    } else if (dos_.inDos() == 0 && dos_.criticalError() == 0 && diskBusy_ == 0) {
        RunPass();
    }
}

// DOS says that it may be entered, so the timer's other tests, and its back-off, do not apply.
void Scheduler::OnIdle(pc::Registers& registers) {
    ++idleCallCount_;
    if (wakeMask_ != 0 && passRunning_ == 0) RunPass();
    idleHook_.CallPrevious(registers);
}

void Scheduler::OnDisk(pc::Registers& registers) {
    ++diskBusy_;
    diskHook_.CallPrevious(registers);
    --diskBusy_;
}

bool Scheduler::InsideAnotherInterrupt() {
    cpu_.WritePort(pc::kMasterCommandPort, pc::kSelectInServiceRegister);
    return cpu_.ReadPort(pc::kMasterCommandPort) != 0;
}

// Entered and left with interrupts disabled.
void Scheduler::RunPass() {
    throttleCounter_ = 0;
    lostTicks_ = 0;
    ++passRunning_;
    ++passCount_;
    divideErrorHook_.Hook();
    cpu_.SetInterruptsEnabled(true);
    {
        const dos::PspSwitch ownFiles(dos_, psp_);
        criticalErrorHook_.Hook();
        WalkUntilQuiet();
        for (const auto& line : lines_) line->timer = std::max<int16_t>(line->timer, 0);
        LogDivideError();
        criticalErrorHook_.Unhook();
    }
    cpu_.SetInterruptsEnabled(false);
    divideErrorHook_.Unhook();
    --passRunning_;
}

void Scheduler::WalkUntilQuiet() {
    while (Walk()) {
        if (throttleCounter_ > settings_.longestPass) {
            throttleCounter_ = -settings_.backOffTicks;
            return;
        }
    }
}

// True when some state ran.
bool Scheduler::Walk() {
    uint16_t walkElapsed = 0;
    {
        const pc::InterruptsDisabled noTick(cpu_);
        walkElapsed = std::exchange(ticksSincePass_, 0);
    }
    bool ran = false;
    for (const auto& line : lines_) {
        if (!line->active || line->timer < 0) continue;
        line->timer = static_cast<int16_t>(std::max(line->timer - walkElapsed, 0));
        if (line->timer > 0) continue;
        ran = true;
        line->state(*line);
    }
    return ran;
}

void Scheduler::LogDivideError() {
    if (!divideErrorRecord_ || !config_.flags.logging) return;
    log_.Event("Divide by zero at ", HexWord(divideErrorRecord_->segment), ":", HexWord(divideErrorRecord_->offset));
    divideErrorRecord_.reset();
}

}  // namespace driver
