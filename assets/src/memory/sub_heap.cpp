/*
 * Hands out blocks from one global block by moving an offset forward, and checks a guard word
 * before each block when it is freed. `Allocate` writes the live guard, and `Free` accepts a
 * pointer only if that guard is still there, then overwrites it. A second free or an overrun into
 * the guard therefore ends in a message box and leaves the heap's counts unchanged.
 */
#include "assets/src/memory/sub_heap.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include "assets/src/memory/faults.h"
#include "platform/windows/global_memory.h"
#include "platform/windows/message_box.h"

namespace assets {
namespace {

constexpr uint16_t kLiveGuard = 0xF0AD;
constexpr uint16_t kFreedGuard = 0xFFFF;
constexpr uint16_t kNoGuard = 0;

/// Unused bytes before the heap. They align its first block, so that the largest size also fits `operator new`.
constexpr size_t kLeadIn = alignof(std::max_align_t) - SubHeap::kGuardSize;

constexpr int kDumpLength = 50;

}  // namespace

SubHeap* SubHeap::Create() {
    // Owned until the heap is complete, so that the descriptor is freed if the second allocation
    // fails, even when `RaiseExhaustion` throws.
    std::unique_ptr<char, decltype(&GLOBALPTRFREE)> descriptor(GLOBALPTRALLOC(sizeof(SubHeap)), GLOBALPTRFREE);
    if (!descriptor) return nullptr;
    char* memory = GLOBALPTRALLOC(kLeadIn + kSize + kGuardSize);
    if (!memory) {
        RaiseExhaustion(kSubHeapRefused);
        return nullptr;
    }
    return new (descriptor.release()) SubHeap(memory + kLeadIn);
}

void SubHeap::Destroy(SubHeap* heap) {
    GLOBALPTRFREE(heap->base_ - kLeadIn);
    GLOBALPTRFREE(reinterpret_cast<char*>(heap));
}

char* SubHeap::Allocate(size_t size, size_t alignment) {
    // Aligning the guard's offset aligns the block, because `base_ + kGuardSize` is itself
    // aligned. With `next_` at 7, an alignment of 4 and a size of 5, the guard goes to 8, the
    // block to 10 and `next_` to 15.
    const size_t guard = (next_ + alignment - 1) / alignment * alignment;
    if (guard + kGuardSize + size > kSize) return nullptr;
    SetGuard(guard, kLiveGuard);
    last_ = guard;
    next_ = guard + kGuardSize + size;
    ++live_;
    return static_cast<char*>(std::memset(base_ + guard + kGuardSize, 0, size));
}

bool SubHeap::Contains(const char* pointer) const {
    // The very end counts: an empty block can lie there.
    return reinterpret_cast<uintptr_t>(pointer) - reinterpret_cast<uintptr_t>(base_) <= kSize;
}

bool SubHeap::Free(const char* pointer) {
    const ptrdiff_t guard = pointer - base_ - ptrdiff_t{kGuardSize};
    if (GuardAt(guard) != kLiveGuard) {
        ReportBadFree(guard);
        return false;
    }
    SetGuard(guard, kFreedGuard);
    --live_;
    // Only one step back is possible: `last_` does not move to the block before, whose space stays
    // used even if it is freed next.
    if (guard == last_) next_ = last_;
    return true;
}

uint16_t SubHeap::GuardAt(ptrdiff_t offset) const {
    // An offset before the heap yields a value that is neither guard, so it counts as a bad
    // pointer.
    uint16_t guard = kNoGuard;
    if (offset >= 0) std::memcpy(&guard, base_ + offset, kGuardSize);
    return guard;
}

void SubHeap::SetGuard(size_t offset, uint16_t value) { std::memcpy(base_ + offset, &value, kGuardSize); }

// The caption gives the guard's place, with the heap's handle for its segment, and the bytes from there as text.
void SubHeap::ReportBadFree(ptrdiff_t guard) const {
    // The dump stops at the heap's end, and a guard before its start shows no bytes.
    const int readable = guard < 0 ? 0 : std::min<int>(kDumpLength, kSize - guard);
    std::array<char, sizeof "0000:0000 : " + kDumpLength> caption{};
    std::snprintf(caption.data(), caption.size(), "%04x:%04x : %-*.*s", win::GlobalHandle(base_),
                  static_cast<uint16_t>(guard), kDumpLength, readable, guard < 0 ? "" : base_ + guard);
    const char* text = GuardAt(guard) == kFreedGuard ? "Attempt to delete the same memory block twice"
                                                     : "Attempt to free a bad pointer, or memory overrun occured";
    win::MessageBox({.caption = caption.data(), .text = text, .icon = win::Icon::Information});
}

}  // namespace assets
