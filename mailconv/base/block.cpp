/*
 * Manages memory library blocks that stay locked while in use, and grows them on demand.
 * GrowingBlock appends through Block, whose address can change with each growth, so a span taken
 * earlier must be fetched again.
 */
#include "mailconv/base/block.h"

#include <algorithm>
#include <limits>

#include "mailconv/base/status.h"

namespace mailconv {
namespace {

uint32_t BlockSize(size_t size) {
    if (size > std::numeric_limits<uint32_t>::max()) Fail(Status::NoMemory);
    return static_cast<uint32_t>(size);
}

}  // namespace

Block::Block(BlockType type, size_t size) {
    Check(Status{brackle::Allocate(static_cast<uint16_t>(type), BlockSize(size), &handle_)});
    Lock(size);
}

Block::~Block() {
    if (brackle::Unlock(handle_)) brackle::Free(handle_);
}

// The block must be unlocked to be reallocated. It is locked again before the status is checked,
// so that after a refusal the old size is still usable when the failure is thrown.
void Block::Reserve(size_t size) {
    if (size <= bytes_.size()) return;
    const uint32_t wanted = BlockSize(size);
    brackle::Unlock(handle_);
    const Status status{brackle::Reallocate(handle_, wanted)};
    Lock(status == Status::Ok ? size : bytes_.size());
    Check(status);
}

void Block::Lock(size_t size) { bytes_ = {static_cast<uint8_t*>(brackle::Lock(handle_)), size}; }

void GrowingBlock::Append(formats::ByteView bytes) {
    const size_t needed = used_ + bytes.size();
    // Doubling keeps reallocations rare: with 100 bytes used and room for 105, adding 10 needs 110
    // but reserves 200.
    if (needed > block_.bytes().size()) block_.Reserve(std::max(needed, 2 * used_));
    std::copy(bytes.begin(), bytes.end(), block_.bytes().subspan(used_).begin());
    used_ = needed;
}

}  // namespace mailconv
