/*
 * Keeps the list of open sessions and finds the running task's session in it. A `Skein` enters
 * itself when it is constructed and leaves when it is destroyed; in between, `GETCURRENTSKEIN` can
 * find it by its task handle. Entry, removal and lookup all use binary search, so the list must
 * stay in the byte order of `BSHCOMP2`.
 */
#include <algorithm>
#include <cstring>

#include "assets/brimble.h"
#include "assets/src/memory/global_table.h"
#include "formats/little_endian.h"
#include "platform/windows/tasks.h"

namespace {

constexpr size_t kMaxSessions = 8187;

// The id has to come first: `BSHCOMP1` compares only these 4 bytes, while `BSHCOMP2` goes on into
// the pointer.
struct SessionEntry {
    formats::Le<uint32_t> id;
    formats::Le<uintptr_t> skein;
};

/// Sorted by `BSHCOMP2`.
assets::GlobalTable<SessionEntry, kMaxSessions> sessions;

int16_t CompareBytes(const void* a, const void* b, size_t count) {
    // Byte order is not numeric order: the id 0x0100 is stored as 00 01 00 00 and sorts before
    // 0x0001, stored as 01 00 00 00. `memcmp` promises only a sign, hence the reduction to -1, 0
    // or 1.
    const int order = std::memcmp(a, b, count);
    return static_cast<int16_t>((order > 0) - (order < 0));
}

/// The entries from the first one that does not come before `key`.
std::span<SessionEntry> SessionsFrom(const SessionEntry& key, decltype(BSHCOMP1) compare) {
    const std::span<SessionEntry> entries = sessions.entries();
    const auto comesBefore = [&](const SessionEntry& entry) { return compare(&entry, &key) < 0; };
    return {std::partition_point(entries.begin(), entries.end(), comesBefore), entries.end()};
}

void EnterSession(const SessionEntry& session) {
    const size_t count = sessions.entries().size();
    // Kept as a number because growing may move the block and invalidate spans. With 5 entries, 2
    // of which do not come before the new one, the position is 3.
    const size_t position = count - SessionsFrom(session, BSHCOMP2).size();
    if (!sessions.GrowTo(count + 1)) return;
    const std::span<SessionEntry> tail = sessions.entries().subspan(position);
    // The tail already includes the new, unfilled last entry, so shifting by one loses nothing and
    // frees the front.
    std::shift_right(tail.begin(), tail.end(), 1);
    tail.front() = session;
}

bool RemoveSession(const SessionEntry& session) {
    // The order covers only part of a pointer, so the first candidate need not be the one.
    for (SessionEntry& entry : SessionsFrom(session, BSHCOMP2)) {
        if (entry.skein != session.skein) continue;
        // `Erase` may move the block, so the loop must not go on with its old span.
        sessions.Erase(&entry);
        return true;
    }
    return false;
}

}  // namespace

int16_t BSHCOMP1(const void* a, const void* b) { return CompareBytes(a, b, sizeof(uint32_t)); }

int16_t BSHCOMP2(const void* a, const void* b) { return CompareBytes(a, b, 2 * sizeof(uint32_t)); }

uint32_t _GETCURRENTSKEINID() { return win::GetCurrentTask(); }

Skein* GETCURRENTSKEIN() {
    const SessionEntry key{.id = _GETCURRENTSKEINID()};
    const std::span<SessionEntry> found = SessionsFrom(key, BSHCOMP1);
    // The search stops at the first entry not before the key, which may belong to another task, so
    // the id is compared too. Of several sessions of one task, the one that sorts first is
    // returned, not necessarily the newest.
    if (found.empty() || found.front().id != key.id) return nullptr;
    return reinterpret_cast<Skein*>(found.front().skein.value());
}

// The id is stored, so that the destructor can find the entry even when another task is running by
// then.
Skein::Skein() : id_(_GETCURRENTSKEINID()) {
    ASSETMANAGERCONSTRUCT(this, kSkeinClass);
    EnterSession({id_, reinterpret_cast<uintptr_t>(this)});
}

Skein::~Skein() {
    const win::ThrowBarrier barrier;
    if (RemoveSession({id_, reinterpret_cast<uintptr_t>(this)})) ASSETMANAGERDESTROY(this);
}

uint16_t Skein::QEXCEPTIONMODE() { return exceptionMode_; }

void Skein::SETEXCEPTIONMODE(uint16_t mode) { exceptionMode_ = mode; }

uint16_t Skein::QUSAGE() { return usage_; }

void Skein::INCREMENTUSAGE() { ++usage_; }

void Skein::DECREMENTUSAGE() { --usage_; }

void* Skein::operator new(size_t size) { return operator new(size, nullptr); }

void* Skein::operator new(size_t size, AssetBlock* block) { return ::operator new(size, kSkeinClass, block); }
