#include "assets/asset_block.h"

#include <algorithm>
#include <vector>

#include "assets/tracking_table.h"

namespace assets {
namespace {

AssetBlock* currentBlock = nullptr;
std::vector<AssetBlock*> liveBlocks;

bool IsObject(const _TAGMEMMAN& record) { return record.classIndex != kUnknownClass; }

/// Whether `part` was constructed inside an object made by `new`: as a member, or as a base that does not come first.
bool IsPartOf(const _TAGMEMMAN& part, const _TAGMEMMAN& whole) {
    const auto offset = reinterpret_cast<uintptr_t>(part.address) - reinterpret_cast<uintptr_t>(whole.address);
    return IsObject(part) && !part.allocatedByNew && IsObject(whole) && whole.allocatedByNew && offset < whole.size;
}

BaseAsset* ObjectMadeByNew(const _TAGMEMMAN& allocation) {
    const _TAGMEMMAN* base = NewestRecord([&](const _TAGMEMMAN& part) {
        return IsPartOf(part, allocation) &&
               dynamic_cast<void*>(static_cast<BaseAsset*>(part.address)) == allocation.address;
    });
    return static_cast<BaseAsset*>(base ? base->address : allocation.address);
}

void DeleteObject(BaseAsset* object) {
    object->ISONSTACK(0);
    delete object;
}

void DestroyInPlace(BaseAsset* object) {
    object->ISONSTACK(1);
    object->~BaseAsset();
    ASSETMANAGERDESTROY(object);
}

// By value: whatever is done here changes the table.
void Release(const _TAGMEMMAN record) {
    if (!record.address || (!IsObject(record) && !record.allocatedByNew)) {
        ASSETMANAGERDELETE(record.address);
    } else if (!IsObject(record)) {
        ASSETDELETE(record.address);
    } else if (record.allocatedByNew) {
        DeleteObject(ObjectMadeByNew(record));
    } else if (!NewestRecord([&](const _TAGMEMMAN& whole) { return IsPartOf(record, whole); })) {
        DestroyInPlace(static_cast<BaseAsset*>(record.address));
    }
}

}  // namespace

AssetBlock* CurrentBlock() { return currentBlock; }

}  // namespace assets

using assets::currentBlock;
using assets::liveBlocks;

AssetBlock::AssetBlock() : previous_(currentBlock) {
    liveBlocks.push_back(this);
    currentBlock = this;
}

AssetBlock::~AssetBlock() {
    const win::ThrowBarrier barrier;
    while (_TAGMEMMAN* record = assets::NewestRecord([this](const _TAGMEMMAN& each) { return each.owner == this; })) {
        record->owner = nullptr;  // So that a record which stays is not met again.
        assets::Release(*record);
    }
    currentBlock = previous_;

    // A newer block that outlives this one must not make it current again.
    std::erase(liveBlocks, this);
    for (AssetBlock* block : liveBlocks) {
        if (block->previous_ == this) block->previous_ = previous_;
    }
}

int16_t* AssetBlock::QCATCHBUF() { return catchBuffer_; }
