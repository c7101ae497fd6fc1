#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/windows/tasks.h"

/// Global memory by handle. Every block is moveable, zero-filled, shared by all tasks and aligned for any object.
/// A handle that names no block gives 0 or null and changes nothing.
namespace win {

using HGLOBAL = uint16_t;

/// 0 when `size` is 0 or the block cannot be had.
[[nodiscard]] HGLOBAL GlobalAlloc(uint32_t size);

/// Returns the handle, or 0 with the block as it was. A locked block must not move, so it cannot grow.
[[nodiscard]] HGLOBAL GlobalReAlloc(HGLOBAL handle, uint32_t size);

void GlobalFree(HGLOBAL handle);

/// Raises the lock count. The block stays where it is until the count is 0 again.
[[nodiscard]] void* GlobalLock(HGLOBAL handle);
void GlobalUnlock(HGLOBAL handle);

/// The low byte is the lock count.
uint16_t GlobalFlags(HGLOBAL handle);
constexpr uint16_t kLockCountMask = 0xFF;

/// The task that locked the block last.
HTASK GlobalLockHolder(HGLOBAL handle);

uint32_t GlobalSize(HGLOBAL handle);

/// The block that `pointer` points into.
HGLOBAL GlobalHandle(const void* pointer);

/// How a test makes memory run short. The default refuses nothing.
struct MemoryShortage {
    uint32_t refuseFromSize = UINT32_MAX;  ///< Allocating or resizing to this many bytes or more fails.
    bool discardNewBlocks = false;         ///< Blocks that are allocated meanwhile can never be locked.
};
void SetMemoryShortage(MemoryShortage shortage);

/// The blocks that have not been freed.
size_t GlobalBlockCount();

}  // namespace win
