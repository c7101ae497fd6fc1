/*
 * Hands out small blocks from a directory of sub-heaps, which are created on demand and destroyed
 * once a free leaves them empty. Allocation tries the slots from the front, and freeing looks for
 * the sub-heap that contains the pointer. The directory itself is a global block that grows by ten
 * slots at a time.
 */
#include "assets/src/memory/local_memory.h"

#include <algorithm>
#include <span>
#include <utility>

#include "assets/src/memory/faults.h"
#include "assets/src/memory/sub_heap.h"

namespace assets {
namespace {

constexpr size_t kSlotsPerGrowth = 10;

struct Slot {
    SubHeap* heap;  ///< Null while the slot is empty.
};

std::span<Slot> directory;

/// Without memory for more slots, those that are there must do.
void GrowDirectory() {
    const size_t count = directory.size() + kSlotsPerGrowth;
    auto* slots = reinterpret_cast<Slot*>(GLOBALPTRALLOC(count * sizeof(Slot)));
    if (!slots) return;
    // The new block is zero-filled, so the added slots start out empty: growing from 10 to 20
    // copies 10 and leaves 10 null.
    std::copy(directory.begin(), directory.end(), slots);
    GLOBALPTRFREE(reinterpret_cast<char*>(directory.data()));
    directory = {slots, count};
}

char* AllocateFromFirstFit(size_t size, size_t alignment) {
    // A taken last slot is the signal to grow, even if an earlier slot has become empty again. If
    // growth fails, the loop still tries the present slots.
    if (directory.empty() || directory.back().heap) GrowDirectory();
    for (Slot& slot : directory) {
        if (!slot.heap) slot.heap = SubHeap::Create();
        if (char* block = slot.heap ? slot.heap->Allocate(size, alignment) : nullptr) return block;
    }
    return nullptr;
}

}  // namespace

LocalPointer AllocateLocal(size_t size, size_t alignment) {
    LocalPointer block(size <= SubHeap::kMaxBlockSize ? AllocateFromFirstFit(size, alignment) : nullptr);
    // A size over the limit skips the search and fails in the same way as full sub-heaps do.
    if (!block) RaiseExhaustion(kNoSubHeapHasRoom);
    return block;
}

}  // namespace assets

using namespace assets;

char* LOCALMEMALLOC(uint16_t size) { return AllocateLocal(size, kPacked).release(); }

void LOCALMEMFREE(char* pointer) {
    if (!pointer) return;
    const auto slot = std::find_if(directory.begin(), directory.end(),
                                   [&](const Slot& each) { return each.heap && each.heap->Contains(pointer); });
    if (slot == directory.end()) return Raise(kFreeOutsideSubHeaps);
    // A refused free leaves the sub-heap alone. The exchange empties the slot before the sub-heap
    // is destroyed, so that no later search follows a dead pointer.
    if (slot->heap->Free(pointer) && slot->heap->empty()) SubHeap::Destroy(std::exchange(slot->heap, nullptr));
}
