/*
 * Keeps one table of records about allocated blocks, looked up by address with a tolerance of
 * `kObjectOffset`. Adding a record for a known address completes the existing one instead of
 * making a second, and a new record is dropped when the table cannot grow. Removing a record of
 * `kSkeinClass` reports what is left as leaks.
 */
#include "assets/tracking_table.h"

#include "assets/leak_report.h"
#include "assets/src/memory/global_table.h"

namespace assets {
namespace {

constexpr size_t kMaxRecords = 3638;

/// An object may be constructed this far into the block that was allocated for it.
constexpr uintptr_t kObjectOffset = 4;

GlobalTable<_TAGMEMMAN, kMaxRecords> table;

void Complete(_TAGMEMMAN& known, const _TAGMEMMAN& news) {
    // Only news that does not come from `new` may move the address; the other fields are filled
    // just where they are still zero.
    if (!news.allocatedByNew && news.address) known.address = news.address;
    if (!known.sessionId) known.sessionId = news.sessionId;
    if (!known.size) known.size = news.size;
    if (!known.classIndex) known.classIndex = news.classIndex;
    if (!known.allocatedByNew) known.allocatedByNew = news.allocatedByNew;
}

}  // namespace

std::span<_TAGMEMMAN> TrackingRecords() { return table.entries(); }

_TAGMEMMAN* FindRecord(const void* address) {
    // A record at 1000 matches 996, 1000 and 1004, and the newest match wins.
    return NewestRecord([wanted = reinterpret_cast<uintptr_t>(address)](const _TAGMEMMAN& record) {
        const auto recorded = reinterpret_cast<uintptr_t>(record.address);
        return recorded == wanted || recorded + kObjectOffset == wanted || recorded == wanted + kObjectOffset;
    });
}

void ADDTRACKINGRECORD(const _TAGMEMMAN& record) {
    if (_TAGMEMMAN* known = FindRecord(record.address)) {
        Complete(*known, record);
    } else if (table.GrowTo(table.entries().size() + 1)) {
        table.entries().back() = record;
    }
}

int16_t REMOVETRACKINGRECORD(const void* address) {
    _TAGMEMMAN* found = FindRecord(address);
    if (!found) return 1;
    // Copied first, because `Erase` ends the life of `found`.
    const _TAGMEMMAN removed = *found;
    table.Erase(found);
    if (removed.classIndex == kSkeinClass) ReportLeaks(table.entries());
    return static_cast<int16_t>(removed.allocatedByNew);
}

}  // namespace assets
