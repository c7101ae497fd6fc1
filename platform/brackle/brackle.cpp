/*
 * Gives out blocks of memory by handle from one global heap. A slot with null memory is free, and
 * its handle waits in `freeHandles`, the last one freed being used first. A countdown lets a
 * chosen allocation be refused, and `HeldBlocks` gives the types of the blocks not yet freed.
 */
#include "platform/brackle/brackle.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace brackle {
namespace {

struct Slot {
    void* memory = nullptr;
    uint16_t type = 0;
    unsigned locks = 0;
};

struct Heap {
    std::vector<Slot> slots;  // Handle n is slot n - 1.
    std::vector<Handle> freeHandles;
    unsigned untilRefusal = 0;
} heap;

Slot* Find(Handle handle) {
    if (handle == 0 || handle > heap.slots.size()) return nullptr;
    Slot& slot = heap.slots[handle - 1];
    return slot.memory != nullptr ? &slot : nullptr;
}

bool Resize(Slot& slot, uint32_t size) {
    // With 3 in the counter two calls pass and the third is refused, once; `Reallocate` counts as
    // well as `Allocate`.
    if (heap.untilRefusal != 0 && --heap.untilRefusal == 0) return false;
    // At least one byte, since null memory marks a free slot. When `realloc` fails, the old block
    // stays as it was.
    void* memory = std::realloc(slot.memory, std::max<uint32_t>(size, 1));
    if (memory != nullptr) slot.memory = memory;
    return memory != nullptr;
}

}  // namespace

uint16_t Allocate(uint16_t type, uint32_t size, Handle* handle) {
    *handle = 0;
    if (heap.freeHandles.empty()) {
        if (heap.slots.size() == std::numeric_limits<Handle>::max()) return kNoMemory;
        heap.slots.emplace_back();
        heap.freeHandles.reserve(heap.slots.capacity());  // So that Free needs no memory.
        heap.freeHandles.push_back(static_cast<Handle>(heap.slots.size()));
    }
    Slot& slot = heap.slots[heap.freeHandles.back() - 1];
    // On refusal the handle is still in `freeHandles` and serves the next call.
    if (!Resize(slot, size)) return kNoMemory;
    slot.type = type;
    *handle = heap.freeHandles.back();
    heap.freeHandles.pop_back();
    return kOk;
}

uint16_t Reallocate(Handle handle, uint32_t size) {
    Slot* slot = Find(handle);
    if (slot == nullptr) return kBadHandle;
    // A locked block must not move, because its address has been given out.
    if (slot->locks != 0) return kBlockLocked;
    return Resize(*slot, size) ? kOk : kNoMemory;
}

void Free(Handle handle) {
    Slot* slot = Find(handle);
    if (slot == nullptr) return;
    std::free(slot->memory);
    *slot = {};
    heap.freeHandles.push_back(handle);
}

void* Lock(Handle handle) {
    Slot* slot = Find(handle);
    if (slot == nullptr) return nullptr;
    ++slot->locks;
    return slot->memory;
}

bool Unlock(Handle handle) {
    Slot* slot = Find(handle);
    // Locks nest. An unlock too many changes nothing and still returns true.
    if (slot != nullptr && slot->locks != 0) --slot->locks;
    return slot != nullptr;
}

void RefuseAllocation(unsigned n) { heap.untilRefusal = n; }

bool RefusalPending() { return heap.untilRefusal != 0; }

std::vector<uint16_t> HeldBlocks() {
    std::vector<uint16_t> types;
    for (const Slot& slot : heap.slots) {
        if (slot.memory != nullptr) types.push_back(slot.type);
    }
    return types;
}

}  // namespace brackle
