#pragma once

#include <cstdint>

#include "assets/brimble.h"

namespace assets {

/// A way in which an allocator fails. The line identifies it in the "Throw" box, so it is a fixed number.
struct Fault {
    uint16_t code;
    int16_t line;
};

constexpr Fault kAllocOfNothing{kNoMemory, 52};
constexpr Fault kAllocTooLarge{kBlockTooLarge, 58};
constexpr Fault kAllocRefused{kNoMemory, 76};
constexpr Fault kReallocTooLarge{kBlockTooLarge, 116};
constexpr Fault kReallocRefused{kNoMemory, 130};
constexpr Fault kLockOfNothing{kNoMemory, 140};
constexpr Fault kLockRefused{kNoMemory, 191};
constexpr Fault kNoHandleForPointer{kNoMemory, 248};
constexpr Fault kPointerAllocOfNothing{kNoMemory, 262};
constexpr Fault kPointerAllocTooLarge{kBlockTooLarge, 268};
constexpr Fault kPointerAllocRefused{kNoMemory, 277};
constexpr Fault kPointerLockRefused{kNoMemory, 284};
constexpr Fault kNoSubHeapHasRoom{kHeapExhausted, 340};
constexpr Fault kFreeOutsideSubHeaps{kForeignPointer, 366};
constexpr Fault kSubHeapRefused{kHeapExhausted, 409};
constexpr Fault kNoMemoryForNew{kNewFailed, 552};

/// Throws the fault's code if the running task's session asks for it. It returns when nobody catches.
void Raise(Fault fault);

/// Raises `fault` and then, from the next line, `kNoMemory`: a session hears of it in either mode.
void RaiseExhaustion(Fault fault);

}  // namespace assets
