#pragma once

#include <cstdint>

#include "driver/core/vocabulary.h"

namespace driver {

constexpr size_t kQueueCount = 3;

/// The queues that a slot is in, and whether a line has it. A slot without any bit is free.
using Membership = uint8_t;
constexpr Membership kInTaskQueue = 0x01;
constexpr Membership kInReceiveQueue = 0x02;
constexpr Membership kInLogQueue = 0x04;
constexpr Membership kInProgress = 0x08;

constexpr Membership MembershipOf(QueueType queue) { return 1 << static_cast<int>(queue); }

/// The same bytes in every store, and the record of CHRONO.DAT.
struct QueueIndexRecord {
    FatDate date;
    FatTime time;
    Le<Status> status;
    Membership membership = 0;
    uint8_t priority = 0;
    Le<uint16_t> userWord1;
    Le<uint16_t> userWord2;
    EventType eventType{};
    uint8_t userByte = 0;
    Le<uint16_t> reserved;

    bool Has(Membership bit) const { return (membership & bit) != 0; }

    void TakeFieldsOf(const ControlHeader& header) {
        date = header.date;
        time = header.time;
        status = header.status;
        priority = header.priority;
        userWord1 = header.userWord1;
        userWord2 = header.userWord2;
        eventType = header.eventType;
    }
};
static_assert(sizeof(QueueIndexRecord) == 16);

}  // namespace driver
