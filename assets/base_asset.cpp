/*
 * Ties an object's life to its tracking record: construction adds one, and destruction removes it
 * or, after a non-zero `ISONSTACK`, turns it into a record of plain memory.
 */
#include "assets/brimble.h"
#include "assets/tracking_table.h"

BaseAsset::BaseAsset() { ASSETMANAGERCONSTRUCT(this, kBaseAssetClass); }

BaseAsset::~BaseAsset() {
    const win::ThrowBarrier barrier;
    if (!onStack_) {
        ASSETMANAGERDESTROY(this);
    } else if (_TAGMEMMAN* record = assets::FindRecord(this)) {
        // No object is left there, and the owner must not destroy it again.
        record->classIndex = kUnknownClass;
    }
}

void BaseAsset::ISONSTACK(int16_t value) { onStack_ = value; }

void* BaseAsset::operator new(size_t size) { return operator new(size, nullptr); }

// The class index marks the memory as an object, so an owning block that ends runs the destructor
// instead of just freeing the bytes.
void* BaseAsset::operator new(size_t size, AssetBlock* block) { return ::operator new(size, kBaseAssetClass, block); }

void BaseAsset::operator delete(void* pointer) {
    const win::ThrowBarrier barrier;
    ASSETDELETE(pointer);
}
