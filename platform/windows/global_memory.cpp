#include "platform/windows/global_memory.h"

#include <algorithm>
#include <map>
#include <new>
#include <unordered_map>

#include "formats/bytes.h"

namespace win {
namespace {

struct Block {
    formats::Bytes bytes;
    bool discarded = false;
    unsigned locks = 0;
    HTASK holder = 0;

    uintptr_t address() const { return reinterpret_cast<uintptr_t>(bytes.data()); }
};

struct GlobalHeap {
    std::unordered_map<HGLOBAL, Block> blocks;
    std::map<uintptr_t, HGLOBAL> handlesByAddress;
    HGLOBAL lastHandle = 0;
    MemoryShortage shortage;
} heap;

Block* Find(HGLOBAL handle) {
    const auto found = heap.blocks.find(handle);
    return found == heap.blocks.end() ? nullptr : &found->second;
}

// Handles go round, so that a stale one names no block for as long as possible.
HGLOBAL NewHandle() {
    do ++heap.lastHandle;
    while (heap.lastHandle == 0 || Find(heap.lastHandle));
    return heap.lastHandle;
}

bool Resize(HGLOBAL handle, Block& block, uint32_t size) {
    if (size == 0 || size >= heap.shortage.refuseFromSize) return false;
    if (block.locks != 0 && size > block.bytes.size()) return false;
    const uintptr_t oldAddress = block.address();
    try {
        block.bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    heap.handlesByAddress.erase(oldAddress);
    heap.handlesByAddress[block.address()] = handle;
    return true;
}

}  // namespace

HGLOBAL GlobalAlloc(uint32_t size) {
    if (heap.blocks.size() == UINT16_MAX) return 0;
    const HGLOBAL handle = NewHandle();
    Block block{.discarded = heap.shortage.discardNewBlocks};
    if (!Resize(handle, block, size)) return 0;
    heap.blocks.emplace(handle, std::move(block));
    return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, uint32_t size) {
    Block* block = Find(handle);
    return block && Resize(handle, *block, size) ? handle : 0;
}

void GlobalFree(HGLOBAL handle) {
    if (const Block* block = Find(handle)) heap.handlesByAddress.erase(block->address());
    heap.blocks.erase(handle);
}

void* GlobalLock(HGLOBAL handle) {
    Block* block = Find(handle);
    if (!block || block->discarded) return nullptr;
    ++block->locks;
    block->holder = GetCurrentTask();
    return block->bytes.data();
}

void GlobalUnlock(HGLOBAL handle) {
    if (Block* block = Find(handle); block && block->locks != 0) --block->locks;
}

uint16_t GlobalFlags(HGLOBAL handle) {
    const Block* block = Find(handle);
    return block ? std::min<unsigned>(block->locks, kLockCountMask) : 0;
}

HTASK GlobalLockHolder(HGLOBAL handle) {
    const Block* block = Find(handle);
    return block ? block->holder : 0;
}

uint32_t GlobalSize(HGLOBAL handle) {
    const Block* block = Find(handle);
    return block ? block->bytes.size() : 0;
}

HGLOBAL GlobalHandle(const void* pointer) {
    const auto address = reinterpret_cast<uintptr_t>(pointer);
    const auto above = heap.handlesByAddress.upper_bound(address);
    if (above == heap.handlesByAddress.begin()) return 0;
    const auto [start, handle] = *std::prev(above);
    return address - start < GlobalSize(handle) ? handle : 0;
}

void SetMemoryShortage(MemoryShortage shortage) { heap.shortage = shortage; }

size_t GlobalBlockCount() { return heap.blocks.size(); }

}  // namespace win
