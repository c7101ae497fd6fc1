/*
 * Decides whether an allocator's failure becomes an exception, by testing the running task's
 * session mode for the bit that belongs to the code.
 */
#include "assets/src/memory/faults.h"

namespace assets {

void Raise(Fault fault) {
    const uint16_t modeBit = fault.code == kNoMemory ? kRaiseNoMemory : kRaiseFaults;
    Skein* session = GETCURRENTSKEIN();
    if (!session || !(session->QEXCEPTIONMODE() & modeBit)) return;
    ASSETMANAGERSETFILE("j:\\src\\memory");
    ASSETMANAGERSETLINE(fault.line);
    ASSETMANAGERTHROW(fault.code);
}

void RaiseExhaustion(Fault fault) {
    Raise(fault);
    Raise({kNoMemory, static_cast<int16_t>(fault.line + 1)});
}

}  // namespace assets
