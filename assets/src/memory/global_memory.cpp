/*
 * Puts size limits and faults around the Windows global memory calls. A failure is raised first,
 * and 0 or null is returned only if nobody catches it, so whatever must be released has to be
 * released before the raise. `AllocateLocked` also serves the library's own tables and leaves the
 * size check to its callers.
 */
#include "assets/src/memory/global_memory.h"

#include "platform/windows/global_memory.h"

namespace assets {
namespace {

constexpr uint32_t kMaxBlockSize = 65500;

/// Passes a result on, after raising `fault` if it is 0 or null.
template <typename Result>
Result OrRaise(Result result, Fault fault) {
    if (!result) Raise(fault);
    return result;
}

bool IsLocked(win::HGLOBAL handle) { return (win::GlobalFlags(handle) & win::kLockCountMask) != 0; }

/// Gives up on a lock that no other task could ever release.
bool AwaitUnlocked(win::HGLOBAL handle) {
    // The holder is looked up again after each yield, because another task may have taken the lock
    // or the holder may have ended in the meantime. Waiting for the caller's own lock would never
    // finish.
    while (IsLocked(handle)) {
        const win::HTASK holder = win::GlobalLockHolder(handle);
        if (holder == win::GetCurrentTask() || !win::IsTask(holder)) return false;
        win::Yield();
    }
    return true;
}

bool CheckSize(uint32_t size, Fault ifNothing, Fault ifTooLarge) {
    // The `&&` lets at most one fault be raised: 0 raises only the first, 65500 passes, and 65501
    // raises the second.
    return OrRaise(size != 0, ifNothing) && OrRaise(size <= kMaxBlockSize, ifTooLarge);
}

}  // namespace

char* AllocateLocked(uint32_t size, Fault ifRefused, Fault ifNotLocked) {
    const win::HGLOBAL handle = OrRaise(win::GlobalAlloc(size), ifRefused);
    if (!handle) return nullptr;
    char* pointer = static_cast<char*>(win::GlobalLock(handle));
    // Freed before `OrRaise`, since a throw from there would lose the only copy of the handle.
    if (!pointer) win::GlobalFree(handle);
    return OrRaise(pointer, ifNotLocked);
}

}  // namespace assets

using namespace assets;

uint16_t GLOBALMEMALLOC(uint32_t size) {
    return CheckSize(size, kAllocOfNothing, kAllocTooLarge) ? OrRaise(win::GlobalAlloc(size), kAllocRefused) : 0;
}

uint16_t GLOBALMEMREALLOC(uint16_t handle, uint32_t size) {
    if (size == 0) {
        GLOBALMEMFREE(handle);
        return 0;
    }
    if (size > kMaxBlockSize) {
        Raise(kReallocTooLarge);
        return handle;
    }
    return OrRaise(win::GlobalReAlloc(handle, size), kReallocRefused);
}

void GLOBALMEMFREE(uint16_t handle) { win::GlobalFree(handle); }

char* GLOBALMEMLOCK(uint16_t handle) {
    if (!OrRaise(handle, kLockOfNothing)) return nullptr;
    // A lock that nobody will release and a refusal by Windows both end in the same fault.
    return OrRaise(AwaitUnlocked(handle) ? static_cast<char*>(win::GlobalLock(handle)) : nullptr, kLockRefused);
}

void GLOBALMEMUNLOCK(uint16_t handle) { win::GlobalUnlock(handle); }

uint32_t GLOBALMEMGETSIZE(uint16_t handle) { return win::GlobalSize(handle); }

uint16_t GLOBALMEMGETHANDLE(const char* pointer) { return OrRaise(win::GlobalHandle(pointer), kNoHandleForPointer); }

char* GLOBALPTRALLOC(uint32_t size) {
    if (!CheckSize(size, kPointerAllocOfNothing, kPointerAllocTooLarge)) return nullptr;
    return AllocateLocked(size, kPointerAllocRefused, kPointerLockRefused);
}

void GLOBALPTRFREE(char* pointer) {
    // The handle is recovered from the pointer, so callers need to keep only the pointer. The lock
    // taken by `AllocateLocked` is given up before the block is freed.
    const win::HGLOBAL handle = win::GlobalHandle(pointer);
    win::GlobalUnlock(handle);
    win::GlobalFree(handle);
}

void MEMPARAMETERS(uint16_t) {}
