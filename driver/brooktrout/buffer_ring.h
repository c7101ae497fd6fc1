#pragma once

#include <array>
#include <cstdint>

#include "driver/core/vocabulary.h"
#include "platform/pc/pc.h"

namespace driver::brooktrout {

struct RingBlock {
    bool blockMarker = false;  ///< It carries no data: a page, or the firmware, ends here.
    bool morePages = false;
    uint16_t blockOffset = 0;  ///< The bytes that have already crossed the data port.
    uint32_t address = 0;      ///< Of `data`, for DMA.
    ByteSpan data;
};

/// The blocks between a line's states and its board states. One side fills and commits, the other empties and releases.
class BoardBufferRing {
public:
    static constexpr size_t kBlocks = 5;

    /// The data lie from the first multiple of the block size at or above `address`, so no block crosses a DMA page.
    BoardBufferRing(pc::Pc& machine, uint32_t address);

    bool full() const { return ringFull_; }
    bool empty() const { return !ringFull_ && ringProducer_ == ringConsumer_; }
    RingBlock& producer() { return blocks_[ringProducer_]; }
    RingBlock& consumer() { return blocks_[ringConsumer_]; }

    void CommitRingBlock();
    /// Commits a data block of which only this many bytes are filled. The rest become zeros.
    void CommitData(size_t size);
    void CommitMarker(bool morePages);
    void ReleaseRingBlock();
    void Clear();

private:
    pc::Processor& cpu_;
    std::array<RingBlock, kBlocks> blocks_;
    size_t ringProducer_ = 0;
    size_t ringConsumer_ = 0;
    bool ringFull_ = false;
};

}  // namespace driver::brooktrout
