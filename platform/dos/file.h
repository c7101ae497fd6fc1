#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "formats/bytes.h"
#include "platform/dos/file_system.h"

namespace dos {

/// A DOS handle that closes itself. It is false while no file is open, and nothing but `Close` may be called then.
class File {
public:
    File() = default;
    File(File&& other) noexcept : system_(std::exchange(other.system_, nullptr)), handle_(other.handle_) {}
    File& operator=(File&& other) noexcept;
    ~File() { Close(); }

    [[nodiscard]] static File Open(FileSystem& system, std::string_view path, OpenMode mode = OpenMode::ReadDenyNone);
    [[nodiscard]] static File Create(FileSystem& system, std::string_view path);

    explicit operator bool() const { return system_ != nullptr; }
    void Close();
    /// Hands the open handle over to someone who will close it.
    Handle Release();

    /// The part of `buffer` that was filled: empty at the end of the file.
    [[nodiscard]] std::optional<formats::ByteSpan> ReadSome(formats::ByteSpan buffer);
    /// These move all or fail. Coming up short counts as `Error::EndOfFile` and `Error::DiskFull`.
    [[nodiscard]] bool ReadAll(formats::ByteSpan buffer);
    [[nodiscard]] bool WriteAll(formats::ByteView data);

    /// Makes the file end at the position, which a DOS write of no bytes does.
    [[nodiscard]] bool EndHere() { return system_->Write(handle_, {}).has_value(); }

    [[nodiscard]] bool Seek(uint32_t offset);
    [[nodiscard]] std::optional<uint32_t> SeekToEnd();
    [[nodiscard]] std::optional<uint32_t> Position();
    [[nodiscard]] std::optional<formats::DateTime> LastWritten() { return system_->LastWritten(handle_); }

    [[nodiscard]] bool Read(formats::Record auto& record) { return ReadAll(formats::WritableBytesOf(record)); }
    [[nodiscard]] bool Write(const formats::Record auto& record) { return WriteAll(formats::BytesOf(record)); }
    [[nodiscard]] bool ReadAt(uint32_t offset, formats::Record auto& record) { return Seek(offset) && Read(record); }
    [[nodiscard]] bool WriteAt(uint32_t offset, const formats::Record auto& record) {
        return Seek(offset) && Write(record);
    }

private:
    File(FileSystem& system, std::optional<Handle> handle)
        : system_(handle ? &system : nullptr), handle_(handle.value_or(0)) {}

    bool MovedAll(std::optional<size_t> moved, size_t wanted, Error shortfall);

    FileSystem* system_ = nullptr;
    Handle handle_ = 0;
};

}  // namespace dos
