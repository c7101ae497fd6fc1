#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace win {

/// Owns objects that callers know by a 16-bit handle. No object has the handle 0.
template <typename T>
class HandleTable {
public:
    /// 0 when every handle is taken.
    [[nodiscard]] uint16_t Add(std::unique_ptr<T> object) {
        const size_t index = std::find(slots_.begin(), slots_.end(), nullptr) - slots_.begin();
        if (index == UINT16_MAX) return 0;
        if (index == slots_.size()) slots_.emplace_back();
        slots_[index] = std::move(object);
        return static_cast<uint16_t>(index + 1);
    }

    T* Find(uint16_t handle) const {
        return handle != 0 && handle <= slots_.size() ? slots_[handle - 1].get() : nullptr;
    }

    void Remove(uint16_t handle) {
        if (Find(handle) != nullptr) slots_[handle - 1].reset();
    }

private:
    std::vector<std::unique_ptr<T>> slots_;
};

}  // namespace win
