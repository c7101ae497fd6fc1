#pragma once

#include <cstdint>
#include <vector>

/// Stands in for `_BRACKLE`, the product's memory library: typed blocks behind 16-bit handles.
namespace brackle {

/// 0 is no block.
using Handle = uint16_t;

constexpr uint16_t kOk = 0;
constexpr uint16_t kNoMemory = 263;
constexpr uint16_t kBadHandle = 266;
constexpr uint16_t kBlockLocked = 267;

/// The content of a new block is not defined.
[[nodiscard]] uint16_t Allocate(uint16_t type, uint32_t size, Handle* handle);
/// Keeps the content, but may move it: so the block must be unlocked.
[[nodiscard]] uint16_t Reallocate(Handle handle, uint32_t size);
void Free(Handle handle);
/// The block's address, good until it is unlocked. Null for a bad handle.
void* Lock(Handle handle);
/// Whether the handle was valid.
bool Unlock(Handle handle);

// For tests.

/// Refuses the n-th allocation or reallocation from now, counted from 1. 0 refuses none.
void RefuseAllocation(unsigned n);
/// Whether the refusal that was asked for is still to come.
bool RefusalPending();
/// The type words of the blocks that have not been freed.
std::vector<uint16_t> HeldBlocks();

}  // namespace brackle
