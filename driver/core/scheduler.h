#pragma once

#include <cstdint>
#include <optional>

#include "driver/core/config/settings.h"
#include "driver/core/hardware_interface.h"
#include "driver/core/interrupt_hook.h"
#include "driver/core/line_record.h"
#include "driver/core/transaction_log.h"
#include "platform/dos/dos.h"

namespace driver {

/// Runs the lines' states in passes, which it starts from the timer and DOS idle interrupts.
class Scheduler {
public:
    Scheduler(dos::Dos& dos, dos::Psp psp, const ConfigImage& config, const Settings& settings, LineTable& lines,
              HardwareInterface& hardware, TransactionLog& log);

    void Hook();
    /// False when another program has hooked one of the interrupts since.
    bool OwnsItsVectors();
    void Unhook();

    /// The line wants the scheduler. No pass starts, and no timer runs down, while no line does.
    void Wake(const LineRecord& line) { wakeMask_ |= line.wakeBit; }
    void Park(const LineRecord& line) { wakeMask_ &= ~line.wakeBit; }

    /// Sending is allowed ten seconds after this.
    void HoldOffSending();
    bool sendingAllowed() const { return sendingAllowed_; }

    /// Keeps passes out for the scope of a CAS call. If earlier calls have starved the lines, a pass runs first.
    class CasCall {
    public:
        explicit CasCall(Scheduler& scheduler);
        CasCall(const CasCall&) = delete;
        CasCall& operator=(const CasCall&) = delete;
        ~CasCall();

    private:
        Scheduler& scheduler_;
    };

    void ReportCounters(AllLinesStatus& status) const;

private:
    void OnTimer(pc::Registers& registers);
    void OnIdle(pc::Registers& registers);
    void OnDisk(pc::Registers& registers);
    bool InsideAnotherInterrupt();
    void RunPass();
    void WalkUntilQuiet();
    bool Walk();
    void LogDivideError();

    dos::Dos& dos_;
    pc::Processor& cpu_;
    dos::Psp psp_;
    const ConfigImage& config_;
    const Settings& settings_;
    LineTable& lines_;
    HardwareInterface& hardware_;
    TransactionLog& log_;

    InterruptHook timerHook_, idleHook_, diskHook_, criticalErrorHook_, divideErrorHook_;

    uint16_t wakeMask_ = 0;
    uint16_t tickCount_ = 0;
    uint16_t idleCallCount_ = 0;
    uint16_t passCount_ = 0;
    uint16_t ticksSincePass_ = 0;
    uint16_t lostTicks_ = 0;
    int32_t throttleCounter_ = 0;  // Negative: back-off ticks to go. Else the ticks that the running pass has taken.
    uint8_t passRunning_ = 0;
    uint8_t apiBusy_ = 0;
    uint8_t diskBusy_ = 0;
    uint16_t sendHoldOff_ = 0;
    bool sendingAllowed_ = false;
    std::optional<pc::FarAddress> divideErrorRecord_;
};

}  // namespace driver
