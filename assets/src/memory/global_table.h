#pragma once

#include <algorithm>
#include <span>
#include <type_traits>

#include "assets/src/memory/faults.h"
#include "assets/src/memory/global_memory.h"
#include "platform/windows/global_memory.h"

namespace assets {

/// A table of the library's own: one global block of just its size, or none while it is empty. It fails as the
/// `GLOBALMEM` calls do, but counts its limit in entries, so that the limit does not depend on the size of a pointer.
template <typename Entry, size_t kLimit>
class GlobalTable {
    static_assert(std::is_trivially_copyable_v<Entry>);

public:
    /// Valid until the table next changes its size.
    std::span<Entry> entries() const { return {entries_, count_}; }

    /// The new entries are the caller's to fill. On failure the table stays as it was.
    [[nodiscard]] bool GrowTo(size_t count) {
        if (count > kLimit) {
            Raise(kReallocTooLarge);
            return false;
        }
        if (!(entries_ ? Reallocate(count) : Allocate(count))) return false;
        count_ = count;
        return true;
    }

    void Erase(Entry* entry) {
        std::copy(entry + 1, entries_ + count_, entry);
        if (--count_ == 0) return Clear();
        // The removal is done and the old block will serve, so a refusal must not interrupt the caller.
        const win::ThrowBarrier barrier;
        Reallocate(count_);
    }

    void Clear() {
        GLOBALPTRFREE(reinterpret_cast<char*>(entries_));
        entries_ = nullptr;
        count_ = 0;
    }

private:
    bool Allocate(size_t count) {
        char* block = AllocateLocked(count * sizeof(Entry), kAllocRefused, kLockRefused);
        if (block) entries_ = reinterpret_cast<Entry*>(block);
        return block != nullptr;
    }

    // Nobody else knows the handle, so the block is unlocked only for as long as it may have to move.
    bool Reallocate(size_t count) {
        const win::HGLOBAL handle = win::GlobalHandle(entries_);
        win::GlobalUnlock(handle);
        const bool resized = win::GlobalReAlloc(handle, count * sizeof(Entry)) != 0;
        entries_ = static_cast<Entry*>(win::GlobalLock(handle));
        if (!resized) Raise(kReallocRefused);
        return resized;
    }

    Entry* entries_ = nullptr;
    size_t count_ = 0;
};

}  // namespace assets
