#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace pc {

/// Virtual time since the clock was made.
using Time = std::chrono::nanoseconds;

/// The BIOS counts this many timer ticks from midnight to midnight: 18.2 a second.
constexpr uint32_t kTicksPerDay = 0x1800B0;
constexpr Time kTick = Time(std::chrono::hours(24)) / kTicksPerDay;

/// Something that runs code when it is interrupted: the processor of a PC.
class Interruptible {
public:
    virtual void TakePendingInterrupts() = 0;

protected:
    ~Interruptible() = default;
};

/// The one virtual clock that PCs, boards and the exchange share. Time passes only when it is told to.
class Clock {
public:
    Time now() const { return now_; }
    /// When the next `Alarm` is due, or `Time::max()`.
    Time NextAlarm() const { return next_; }

    /// Lets time pass for the devices. No processor is interrupted.
    void Advance(Time span) {
        const Time end = now_ + span;
        if (next_ <= end) RingAlarmsUntil(end);
        now_ = end;
    }

    /// Lets time pass while every processor is free to take interrupts, jumping from one alarm to the next. It ends
    /// later than asked when an interrupt handler is still at work then.
    void RunUntil(Time end);
    void RunFor(Time span) { RunUntil(now_ + span); }

    void Attach(Interruptible& processor) { processors_.push_back(&processor); }
    void Detach(Interruptible& processor) { std::erase(processors_, &processor); }
    void DeliverInterrupts() {
        for (Interruptible* processor : processors_) processor->TakePendingInterrupts();
    }

private:
    friend class Alarm;
    using Key = std::pair<Time, uint64_t>;  // Alarms that are due together ring in the order they were set.

    Key Schedule(Time delay, std::function<void()> action);
    void Cancel(const Key& key);
    void RingAlarmsUntil(Time end);

    Time now_{};
    Time next_ = Time::max();
    uint64_t alarmsSet_ = 0;
    std::map<Key, std::function<void()>> alarms_;
    std::vector<Interruptible*> processors_;
};

/// One thing that a device will do later. It takes no time itself, and is called off when the `Alarm` goes.
class Alarm {
public:
    explicit Alarm(Clock& clock) : clock_(clock) {}
    Alarm(const Alarm&) = delete;
    Alarm& operator=(const Alarm&) = delete;
    ~Alarm() { Cancel(); }

    /// Replaces what was set before.
    void Set(Time delay, std::function<void()> action) {
        Cancel();
        key_ = clock_.Schedule(delay, std::move(action));
    }
    void Cancel() { clock_.Cancel(key_); }
    bool IsSet() const { return clock_.alarms_.contains(key_); }

private:
    Clock& clock_;
    Clock::Key key_{};
};

}  // namespace pc
