#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "formats/bytes.h"
#include "platform/brackle/brackle.h"

namespace mailconv {

enum class BlockType : uint16_t {
    Image = 0,
    ParagraphDefinition = 0x3321,
    ItemStreamData = 0x3332,
    TableCell = 0x3341,
    VimItem = 0x3363,
    CapturedTitle = 0xF322,
    CellRecords = 0xF343,
    RecordBuffer = 0xF371,
};

/// A block of the memory library, locked for as long as it is held. A refusal is thrown.
class Block {
public:
    Block(BlockType type, size_t size);
    Block(Block&& other) noexcept : handle_(std::exchange(other.handle_, 0)), bytes_(other.bytes_) {}
    ~Block();

    formats::ByteSpan bytes() const { return bytes_; }
    /// Grows the block to `size` unless it is that large already. Its content may move.
    void Reserve(size_t size);

private:
    void Lock(size_t size);

    brackle::Handle handle_ = 0;
    formats::ByteSpan bytes_;
};

/// Bytes collected in one block.
class GrowingBlock {
public:
    GrowingBlock(BlockType type, size_t capacity) : block_(type, capacity) {}

    formats::ByteView bytes() const { return block_.bytes().first(used_); }
    void Append(formats::ByteView bytes);
    void Clear() { used_ = 0; }

private:
    Block block_;
    size_t used_ = 0;
};

/// An object that lives in a block of its own.
template <typename T>
class Held {
public:
    template <typename... Arguments>
    explicit Held(BlockType type, Arguments&&... arguments)
        : block_(type, sizeof(T)), object_(new (block_.bytes().data()) T(std::forward<Arguments>(arguments)...)) {}

    T& operator*() const { return *object_; }
    T* operator->() const { return object_.get(); }

private:
    struct Destroy {
        void operator()(T* object) const { object->~T(); }
    };

    Block block_;
    std::unique_ptr<T, Destroy> object_;
};

}  // namespace mailconv
