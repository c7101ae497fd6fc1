#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "formats/bytes.h"
#include "mailconv/base/status.h"

/// Paths are those of platform/windows/paths.h.
namespace mailconv {

/// The most bytes that one request reads or writes.
constexpr size_t kFileChunk = 0x7E00;

/// A file handle that closes by itself.
class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() { Reset(); }

    bool isOpen() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }
    void Reset(int descriptor = -1);

private:
    int descriptor_ = -1;
};

/// Deletes the file of this name in the end, unless it is to be kept.
class TemporaryPath {
public:
    explicit TemporaryPath(std::string path) : path_(std::move(path)) {}
    TemporaryPath(const TemporaryPath&) = delete;
    TemporaryPath& operator=(const TemporaryPath&) = delete;
    ~TemporaryPath();

    const std::string& path() const { return path_; }
    void Keep() { keep_ = true; }

private:
    std::string path_;
    bool keep_ = false;
};

enum class SeekOrigin { Start, Current, End };

/// Both open an existing file for reading and writing. The host has no sharing modes to tell them apart.
[[nodiscard]] Status OpenShared(std::string_view path, File& file);
[[nodiscard]] inline Status OpenExclusive(std::string_view path, File& file) { return OpenShared(path, file); }
/// Creates the file, or empties the one that is there.
[[nodiscard]] Status CreateNewFile(std::string_view path, File& file);
inline void CloseFile(File& file) { file.Reset(); }

/// A missing file is no failure.
void RemoveFile(std::string_view path);
[[nodiscard]] Status RenameFile(std::string_view oldPath, std::string_view newPath);
[[nodiscard]] Status FileExists(std::string_view path);

[[nodiscard]] Status SeekFile(const File& file, int64_t offset, SeekOrigin origin);
/// Leaves the position where it is.
[[nodiscard]] Status FileSize(const File& file, uint32_t& size);
/// Fewer bytes than asked for are a failure, also at the end of the file.
[[nodiscard]] Status ReadChunked(const File& file, formats::ByteSpan bytes);
[[nodiscard]] Status WriteChunked(const File& file, formats::ByteView bytes);

}  // namespace mailconv
