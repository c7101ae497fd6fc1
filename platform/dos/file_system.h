#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/bytes.h"
#include "formats/date_time.h"
#include "platform/dos/kernel.h"
#include "platform/drive/host_drive.h"

namespace dos {

using Handle = uint16_t;

/// Sharing is accepted and not enforced, as in DOS without SHARE.
enum class OpenMode : uint8_t { ReadDenyNone = 0x40, ReadWriteDenyWrite = 0x22 };

enum class FileCall { Open, Create, Read, Write, Seek, GetDate, Delete, Rename, Find };

/// The file calls of DOS, on drive C:. A failed call leaves its reason in `extendedError`.
class FileSystem {
public:
    FileSystem(Kernel& kernel, const std::string& hostRoot) : kernel_(kernel), drive_(hostRoot) {}
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;
    ~FileSystem();

    /// A handle belongs to the program that is current when it is opened, and is valid only for it.
    [[nodiscard]] std::optional<Handle> Open(std::string_view path, OpenMode mode);
    [[nodiscard]] std::optional<Handle> Create(std::string_view path);
    void Close(Handle handle);

    /// These give the bytes moved: fewer at the end of the file, or when the disk is full. As in DOS, a write of no
    /// bytes makes the file end at the position.
    [[nodiscard]] std::optional<size_t> Read(Handle handle, formats::ByteSpan buffer);
    [[nodiscard]] std::optional<size_t> Write(Handle handle, formats::ByteView data);

    enum class Origin { Start, Current, End };
    [[nodiscard]] std::optional<uint32_t> Seek(Handle handle, Origin origin, uint32_t offset);
    [[nodiscard]] std::optional<formats::DateTime> LastWritten(Handle handle);

    bool Delete(std::string_view path);
    [[nodiscard]] bool Rename(std::string_view from, std::string_view to);
    /// The sorted names of the ordinary files in `directory` that end in `extension`.
    std::vector<std::string> FindFiles(std::string_view directory, std::string_view extension);

    /// Closes the handle and gives the caller the host's descriptor of its file, at the same position.
    int TakeHostDescriptor(Handle handle);
    size_t OpenHandles() const;

    Error extendedError = Error::None;

    /// Asked before each call, with the path that the file was named by. Any answer but `None` fails the call.
    std::function<Error(FileCall, std::string_view path)> fault;
    /// Bytes by which the files may still grow. Without a value the disk is as large as the host's.
    std::optional<uint64_t> freeSpace;

private:
    struct OpenFile {
        int descriptor = -1;
        Psp owner = 0;
        uint32_t position = 0;
        std::string path;
    };

    bool Begin(FileCall call, std::string_view path);
    OpenFile* Begin(FileCall call, Handle handle);
    std::optional<size_t> EndAtPosition(OpenFile& file);
    std::optional<Handle> OpenOnHost(std::string_view path, int flags);
    std::optional<std::string> Locate(std::string_view path, bool mayBeAbsent);
    void GiveBackSpaceOf(const std::string& hostPath);
    std::nullopt_t Fail(Error error);

    Kernel& kernel_;
    drive::HostDrive drive_;
    std::vector<OpenFile> files_;
};

}  // namespace dos
