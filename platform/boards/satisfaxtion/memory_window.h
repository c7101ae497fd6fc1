#pragma once

#include "platform/boards/satisfaxtion/message.h"

namespace boards::satisfaxtion {

/// The board's memory, and the address and data ports through which the host reaches it.
class MemoryWindow {
public:
    static constexpr uint32_t kSize = 512 * 1024;

    /// The accesses since the address was last set.
    struct Transfer {
        uint32_t start = 0;
        uint32_t count = 0;

        bool operator==(const Transfer&) const = default;
    };

    void SetAddressByte(int index, uint8_t value) {
        transfer_ = {(transfer_.start & ~(0xFFU << 8 * index)) | uint32_t{value} << 8 * index, 0};
    }
    /// The byte at the data port. Addresses beyond the memory wrap round.
    uint8_t& Next() { return memory_[(transfer_.start + transfer_.count++) % kSize]; }
    const Transfer& transfer() const { return transfer_; }

    formats::ByteSpan memory() { return memory_; }

private:
    formats::Bytes memory_ = formats::Bytes(kSize);
    Transfer transfer_;
};

}  // namespace boards::satisfaxtion
