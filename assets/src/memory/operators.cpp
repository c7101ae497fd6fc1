/*
 * Allocates local memory blocks and keeps the asset manager told of them. The shorter forms of
 * `new` pass through the first one, and `ASSETDELETE` gives memory back only when
 * `ASSETMANAGERDELETE` returns nonzero.
 */
#include "assets/brimble.h"
#include "assets/src/memory/faults.h"
#include "assets/src/memory/local_memory.h"

namespace {

// Keeps any two blocks further apart than the 4 bytes within which their records would match.
constexpr size_t kSmallestUnpadded = 4;
constexpr size_t kPadding = 16;

}  // namespace

void* operator new(size_t size, uint16_t classIndex, AssetBlock* block) {
    // A size of 2 becomes 18, while 4 stays 4.
    if (size < kSmallestUnpadded) size += kPadding;
    assets::LocalPointer memory = assets::AllocateLocal(size, alignof(std::max_align_t));
    if (memory) {
        // `memory` still owns the block here, so an exception frees it.
        ASSETMANAGERNEW(memory.get(), static_cast<uint16_t>(size), classIndex, block);
    } else {
        assets::RaiseExhaustion(assets::kNoMemoryForNew);
    }
    return memory.release();
}

void* operator new(size_t size, AssetBlock* block) { return operator new(size, kUnknownClass, block); }

void* ASSETNEW(size_t size) { return operator new(size, kUnknownClass, nullptr); }

void ASSETDELETE(void* pointer) {
    if (pointer && ASSETMANAGERDELETE(pointer)) LOCALMEMFREE(static_cast<char*>(pointer));
}
