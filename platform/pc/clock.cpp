#include "platform/pc/clock.h"

#include <algorithm>

namespace pc {

void Clock::RunUntil(Time end) {
    DeliverInterrupts();
    while (now_ < end) {
        Advance(std::min(next_, end) - now_);
        DeliverInterrupts();
    }
}

Clock::Key Clock::Schedule(Time delay, std::function<void()> action) {
    const Key key(now_ + delay, ++alarmsSet_);
    alarms_.emplace(key, std::move(action));
    next_ = std::min(next_, key.first);
    return key;
}

void Clock::Cancel(const Key& key) {
    alarms_.erase(key);
    next_ = alarms_.empty() ? Time::max() : alarms_.begin()->first.first;
}

void Clock::RingAlarmsUntil(Time end) {
    while (next_ <= end) {
        const Key key = alarms_.begin()->first;
        const std::function<void()> action = std::move(alarms_.begin()->second);
        Cancel(key);
        now_ = key.first;
        action();
    }
}

}  // namespace pc
