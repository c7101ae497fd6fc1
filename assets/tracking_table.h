#pragma once

#include <algorithm>
#include <span>

#include "assets/brimble.h"

/// Spans of records and pointers to them last only until the table next changes.
namespace assets {

/// Oldest first.
std::span<_TAGMEMMAN> TrackingRecords();

/// Null when no record matches.
template <typename Predicate>
_TAGMEMMAN* NewestRecord(Predicate matches) {
    const std::span<_TAGMEMMAN> records = TrackingRecords();
    const auto found = std::find_if(records.rbegin(), records.rend(), matches);
    return found == records.rend() ? nullptr : &*found;
}

/// By the rule of `ASSETMANAGERFIND`.
_TAGMEMMAN* FindRecord(const void* address);

void ADDTRACKINGRECORD(const _TAGMEMMAN& record);

/// Returns the record's `allocatedByNew`, or 1 when there is none.
int16_t REMOVETRACKINGRECORD(const void* address);

}  // namespace assets
