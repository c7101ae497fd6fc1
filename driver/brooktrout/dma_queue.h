#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace driver::brooktrout {

/// Lends one DMA channel to one line at a time, in the order in which they first asked.
class DmaQueue {
public:
    /// False: the line waits, and keeps its place when it asks again.
    [[nodiscard]] bool Acquire(uint8_t line) {
        if (std::find(waiting_.begin(), waiting_.end(), line) == waiting_.end()) waiting_.push_back(line);
        if (owner_ || waiting_.front() != line) return false;
        Leave(line);
        owner_ = line;
        return true;
    }

    /// False when the line did not hold the channel.
    [[nodiscard]] bool Release(uint8_t line) {
        if (owner_ != line) return false;
        owner_.reset();
        return true;
    }

    /// The line waits no longer.
    void Leave(uint8_t line) { std::erase(waiting_, line); }

private:
    std::vector<uint8_t> waiting_;
    std::optional<uint8_t> owner_;
};

}  // namespace driver::brooktrout
