#pragma once

#include <cstdint>

#include "driver/core/queue/index_record.h"
#include "platform/dos/file_system.h"

namespace driver {

/// Where the queue index is kept. It is used through an `OpenIndex`.
class IndexStore {
public:
    explicit IndexStore(uint16_t slotCount) : slots(slotCount) {}
    virtual ~IndexStore() = default;

    [[nodiscard]] virtual bool Open(dos::OpenMode /*mode*/) { return true; }
    virtual void Close() {}
    [[nodiscard]] virtual bool ReadIndexRecord(uint16_t slot, QueueIndexRecord& record) = 0;
    [[nodiscard]] virtual bool WriteIndexRecord(uint16_t slot, const QueueIndexRecord& record) = 0;
    /// Gives back what the driver's own memory does not hold.
    virtual void Release() {}

    const uint16_t slots;
};

/// The index, open for one operation. Nothing stays open between CAS calls or runs of a state.
class OpenIndex {
public:
    OpenIndex(IndexStore& store, dos::OpenMode mode) : store_(store), open_(store.Open(mode)) {}
    OpenIndex(const OpenIndex&) = delete;
    OpenIndex& operator=(const OpenIndex&) = delete;
    ~OpenIndex() {
        if (open_) store_.Close();
    }

    explicit operator bool() const { return open_; }
    uint16_t slots() const { return store_.slots; }

    /// These also fail when the store did not open, and beyond its end.
    [[nodiscard]] bool Read(uint16_t slot, QueueIndexRecord& record) {
        return open_ && slot < slots() && store_.ReadIndexRecord(slot, record);
    }
    [[nodiscard]] bool Write(uint16_t slot, const QueueIndexRecord& record) {
        return open_ && slot < slots() && store_.WriteIndexRecord(slot, record);
    }

    /// Calls `visit(slot, record)` from slot 0 on. False when a read ended the scan early.
    bool ForEach(const auto& visit) {
        QueueIndexRecord record;
        for (uint16_t slot = 0; slot < slots(); ++slot) {
            if (!Read(slot, record)) return false;
            visit(slot, record);
        }
        return true;
    }

private:
    IndexStore& store_;
    bool open_;
};

}  // namespace driver
