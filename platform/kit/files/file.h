#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/kit/core/page.h"

namespace kit {

/// An open file. Whatever fails throws an Error.
class File {
public:
    enum class Mode {
        Read,
        Replace,  ///< Creates the file, or empties it.
        Extend,   ///< Creates the file, or keeps what it holds.
    };

    File(std::string_view path, Mode mode);
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    const std::string& hostPath() const { return hostPath_; }
    uint64_t size() const { return size_; }

    void Read(uint64_t offset, ByteSpan bytes) const;
    template <formats::Record T>
    T Read(uint64_t offset) const {
        T record;
        Read(offset, formats::WritableBytesOf(record));
        return record;
    }
    /// As Read, but what lies beyond the end of the file reads as 0.
    template <formats::Record T>
    T Peek(uint64_t offset) const {
        Bytes bytes(offset < size_ ? std::min<uint64_t>(sizeof(T), size_ - offset) : 0);
        Read(offset, bytes);
        return formats::RecordAt<T>(bytes);
    }

    void Overwrite(uint64_t offset, ByteView bytes);
    /// Adds all of the parts at the end, or nothing. Image files hold 32-bit offsets, so none may outgrow them.
    void Append(std::initializer_list<ByteView> parts);

private:
    std::string hostPath_;
    int descriptor_;
    uint64_t size_ = 0;
};

/// Reads a stretch of a file from front to back. Reading on behind its end is an Error.
class FileStream {
public:
    FileStream(const File& file, uint64_t begin, uint64_t end) : file_(file), nextBlock_(begin), end_(end) {}

    uint8_t Next() {
        if (used_ == block_.size()) Refill();
        return block_[used_++];
    }
    void Read(ByteSpan bytes);
    uint64_t position() const { return nextBlock_ - (block_.size() - used_); }

private:
    void Refill();

    const File& file_;
    uint64_t nextBlock_;
    uint64_t end_;
    Bytes block_;
    size_t used_ = 0;
};

}  // namespace kit
