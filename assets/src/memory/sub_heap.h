#pragma once

#include <cstddef>
#include <cstdint>

namespace assets {

/// A bump allocator. Each block is a guard word followed by the caller's bytes; its size is not stored. So space comes
/// back only when the newest block is freed, or all of them.
class SubHeap {
public:
    static constexpr size_t kSize = 64000;
    static constexpr size_t kGuardSize = 2;
    static constexpr size_t kMaxBlockSize = kSize - kGuardSize;

    /// The heap and its descriptor are global blocks. Null when one of them cannot be had.
    [[nodiscard]] static SubHeap* Create();
    static void Destroy(SubHeap* heap);

    /// A zero-filled block, or null when it does not fit.
    [[nodiscard]] char* Allocate(size_t size, size_t alignment);

    bool Contains(const char* pointer) const;

    /// For a pointer that the heap contains. Unless a live block begins there, it only tells the user and fails.
    [[nodiscard]] bool Free(const char* pointer);

    bool empty() const { return live_ == 0; }

private:
    explicit SubHeap(char* base) : base_(base) {}

    uint16_t GuardAt(ptrdiff_t offset) const;
    void SetGuard(size_t offset, uint16_t value);
    void ReportBadFree(ptrdiff_t guard) const;

    char* base_;
    uint16_t next_ = 0;  ///< The offset of the first free byte.
    uint16_t last_ = 0;  ///< The offset of the guard of the block allocated most recently.
    uint16_t live_ = 0;
};

}  // namespace assets
