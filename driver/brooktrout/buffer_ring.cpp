/*
 * Keeps a fixed ring of blocks in machine memory that a producer fills and a consumer empties.
 * Both indices are equal when the ring is empty and also when it is full, so ringFull_ tells the
 * two apart. Callers check full() before a commit and empty() before a release, since neither is
 * checked here.
 */
#include "driver/brooktrout/buffer_ring.h"

#include <algorithm>

namespace driver::brooktrout {

BoardBufferRing::BoardBufferRing(pc::Pc& machine, uint32_t address) : cpu_(machine.cpu) {
    // Rounding up can skip up to kBlockSize - 1 bytes, so the memory given must have room for that
    // beyond the blocks themselves.
    address = (address + kBlockSize - 1) / kBlockSize * kBlockSize;
    for (RingBlock& block : blocks_) {
        block.address = address;
        block.data = machine.memory.At(address, kBlockSize);
        address += kBlockSize;
    }
}

void BoardBufferRing::CommitRingBlock() {
    // This has to come before the index moves, because producer() then names another block.
    producer().blockOffset = 0;
    // The index and the flag change together, so an interrupt cannot see a ring that has just
    // become full as empty.
    const pc::InterruptsDisabled atOnce(cpu_);
    ringProducer_ = (ringProducer_ + 1) % kBlocks;
    ringFull_ = ringProducer_ == ringConsumer_;
}

void BoardBufferRing::CommitData(size_t size) {
    RingBlock& block = producer();
    block.blockMarker = false;
    std::fill(block.data.begin() + size, block.data.end(), 0);
    CommitRingBlock();
}

void BoardBufferRing::CommitMarker(bool morePages) {
    producer().blockMarker = true;
    producer().morePages = morePages;
    CommitRingBlock();
}

void BoardBufferRing::ReleaseRingBlock() {
    consumer().blockOffset = 0;
    const pc::InterruptsDisabled atOnce(cpu_);
    ringConsumer_ = (ringConsumer_ + 1) % kBlocks;
    ringFull_ = false;
}

void BoardBufferRing::Clear() {
    ringProducer_ = ringConsumer_ = 0;
    ringFull_ = false;
    for (RingBlock& block : blocks_) block.blockOffset = 0;
}

}  // namespace driver::brooktrout
