/*
 * Serves DOS file calls from the files of a host directory. Opening, reading, writing and the like
 * first pass `Begin`, which lets the call's time go by and may fail it; then the work is done on a
 * host descriptor kept in `files_`. A handle is an index into that table plus `kFirstFileHandle`,
 * and its slot holds the owning program and the file position. Failures go through `Fail`, which
 * records the reason, and `freeSpace`, when set, is adjusted as files grow, are cut or are
 * deleted.
 */
#include "platform/dos/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <utility>

#include "formats/text.h"

namespace dos {
namespace {

using Kind = drive::Location::Kind;

// Below it lie the standard devices.
constexpr Handle kFirstFileHandle = 5;
// Positions are kept in 32 bits, so a write stops here: one byte more would wrap the position
// round to 0.
constexpr uint64_t kLargestFile = UINT32_MAX;

// Relies on the critical codes lying together, with no other code of `Error` between 21 and 31.
bool IsCritical(Error error) { return error >= Error::DriveNotReady && error <= Error::GeneralFailure; }

// Reads errno, so it must come straight after the host call that failed. Whatever is not listed
// counts as `AccessDenied`.
Error HostError() {
    switch (errno) {
        case ENOENT: return Error::FileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG: return Error::PathNotFound;
        case EMFILE:
        case ENFILE: return Error::TooManyOpenFiles;
        case EXDEV: return Error::NotSameDevice;
        case ENOSPC:
        case EDQUOT: return Error::DiskFull;
        case EIO: return Error::GeneralFailure;
        default: return Error::AccessDenied;
    }
}

struct stat StatusOf(int descriptor) {
    struct stat status {};
    fstat(descriptor, &status);
    return status;
}

}  // namespace

FileSystem::~FileSystem() {
    for (const OpenFile& file : files_) {
        if (file.descriptor >= 0) close(file.descriptor);
    }
}

std::optional<Handle> FileSystem::Open(std::string_view path, OpenMode mode) {
    if (!Begin(FileCall::Open, path)) return std::nullopt;
    // A write through a read-only handle is refused by the host, and `HostError` turns that into
    // `AccessDenied`.
    return OpenOnHost(path, mode == OpenMode::ReadDenyNone ? O_RDONLY : O_RDWR);
}

std::optional<Handle> FileSystem::Create(std::string_view path) {
    if (!Begin(FileCall::Create, path)) return std::nullopt;
    return OpenOnHost(path, O_RDWR | O_CREAT | O_TRUNC);
}

void FileSystem::Close(Handle handle) {
    const Kernel::Call call(kernel_);
    // The -1 marks the slot as free. The slot itself stays, so that the other handles keep their
    // numbers. A handle outside the table makes `at` throw.
    close(std::exchange(files_.at(handle - kFirstFileHandle).descriptor, -1));
}

std::optional<size_t> FileSystem::Read(Handle handle, formats::ByteSpan buffer) {
    OpenFile* file = Begin(FileCall::Read, handle);
    if (file == nullptr) return std::nullopt;
    // The position comes from the slot; the descriptor's own offset is neither used nor moved.
    const ssize_t count = pread(file->descriptor, buffer.data(), buffer.size(), file->position);
    if (count < 0) return Fail(HostError());
    file->position += count;
    return count;
}

std::optional<size_t> FileSystem::Write(Handle handle, formats::ByteView data) {
    OpenFile* file = Begin(FileCall::Write, handle);
    if (file == nullptr) return std::nullopt;
    if (data.empty()) return EndAtPosition(*file);
    const uint64_t size = freeSpace ? StatusOf(file->descriptor).st_size : 0;
    // The offset at which the write must stop. With 100 bytes in the file, 50 free and the
    // position at 120, `limit` is 150 and `room` is 30, so a write of 40 bytes moves 30.
    const uint64_t limit = freeSpace ? std::min(size + *freeSpace, kLargestFile) : kLargestFile;
    // The inner minimum keeps the unsigned difference from wrapping when the position is already
    // past the limit. The room is then 0.
    const uint64_t room = limit - std::min<uint64_t>(limit, file->position);
    const ssize_t count = pwrite(file->descriptor, data.data(), std::min<uint64_t>(data.size(), room), file->position);
    if (count < 0) return Fail(HostError());
    file->position += count;
    // Only growth is charged, and a gap before the data counts as growth: in the example above,
    // 150 - 100 = 50. A write that moved nothing has not grown the file, even with the position
    // past its end.
    if (freeSpace && count > 0 && file->position > size) *freeSpace -= file->position - size;
    return count;
}

std::optional<size_t> FileSystem::EndAtPosition(OpenFile& file) {
    const uint64_t size = StatusOf(file.descriptor).st_size;
    // Tested before the file is touched, so a full disk leaves its size alone. It also keeps the
    // sum below from going under zero.
    if (freeSpace && file.position > size + *freeSpace) return Fail(Error::DiskFull);
    if (ftruncate(file.descriptor, file.position) != 0) return Fail(HostError());
    // Cutting 100 bytes to 40 gives back 60; extending them to 120 takes 20.
    if (freeSpace) *freeSpace = *freeSpace + size - file.position;
    return 0;
}

std::optional<uint32_t> FileSystem::Seek(Handle handle, Origin origin, uint32_t offset) {
    OpenFile* file = Begin(FileCall::Seek, handle);
    if (file == nullptr) return std::nullopt;
    // The sum wraps at 32 bits, so a distance can be negative: from position 100, 0xFFFFFFF6 leads
    // to 90.
    if (origin == Origin::Current) offset += file->position;
    // Without the minimum, the size of a larger host file would be cut to its low 32 bits.
    if (origin == Origin::End) offset += std::min<uint64_t>(StatusOf(file->descriptor).st_size, kLargestFile);
    return file->position = offset;
}

std::optional<formats::DateTime> FileSystem::LastWritten(Handle handle) {
    const OpenFile* file = Begin(FileCall::GetDate, handle);
    if (file == nullptr) return std::nullopt;
    const time_t written = StatusOf(file->descriptor).st_mtime;
    tm local{};
    localtime_r(&written, &local);
    // The zone's offset turns the host's UTC time into local time. Anything earlier than a default
    // `DateTime` is raised to that.
    return formats::DateTime::FromSeconds(std::max(written + local.tm_gmtoff, formats::DateTime{}.ToSeconds()));
}

bool FileSystem::Delete(std::string_view path) {
    if (!Begin(FileCall::Delete, path)) return false;
    const auto hostPath = Locate(path, false);
    if (!hostPath) return false;
    GiveBackSpaceOf(*hostPath);
    if (unlink(hostPath->c_str()) == 0) return true;
    Fail(HostError());
    return false;
}

bool FileSystem::Rename(std::string_view from, std::string_view to) {
    if (!Begin(FileCall::Rename, from)) return false;
    const auto source = Locate(from, false);
    if (!source) return false;
    const drive::Location target = drive_.Locate(to);
    // Tested before the kind, because `Locate` answers `NoDirectory` for another drive and the
    // error would be `PathNotFound`.
    if (drive::HasDriveLetter(to) && formats::ToUpper(to[0]) != 'C') {
        Fail(Error::NotSameDevice);
    } else if (target.kind != Kind::Absent) {
        // The host's rename would silently replace an existing file, so a target that exists is
        // refused, even when it is the source itself.
        Fail(target.kind == Kind::NoDirectory ? Error::PathNotFound : Error::AccessDenied);
    } else if (std::rename(source->c_str(), target.hostPath.c_str()) != 0) {
        Fail(HostError());
    } else {
        return true;
    }
    return false;
}

std::vector<std::string> FileSystem::FindFiles(std::string_view directory, std::string_view extension) {
    std::vector<std::string> found;
    if (!Begin(FileCall::Find, directory)) return found;
    for (const std::string& name : drive::ListDirectory(drive_.Locate(directory).hostPath)) {
        std::string upper = formats::ToUpper(name);
        const bool hidden = name.starts_with('.');
        // `extension` must be in upper case to match. `directory` is joined to the name as it
        // stands, so a named directory needs its trailing separator.
        if (!hidden && upper.ends_with(extension) && drive_.Locate(std::string(directory) + name).kind == Kind::File) {
            found.push_back(std::move(upper));
        }
    }
    std::sort(found.begin(), found.end());
    // Host names that differ only in case, such as a.txt and A.TXT, are one DOS name. Sorting has
    // put them side by side, as `unique` needs.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

int FileSystem::TakeHostDescriptor(Handle handle) {
    OpenFile& file = files_.at(handle - kFirstFileHandle);
    // The descriptor's own offset has not followed the reads and writes, so it is set before the
    // descriptor is handed over.
    lseek(file.descriptor, file.position, SEEK_SET);
    return std::exchange(file.descriptor, -1);
}

size_t FileSystem::OpenHandles() const {
    return std::count_if(files_.begin(), files_.end(), [](const OpenFile& file) { return file.descriptor >= 0; });
}

// The time that a call takes passes here, before its work, so that the work itself is never interrupted.
bool FileSystem::Begin(FileCall call, std::string_view path) {
    const Kernel::Call inDos(kernel_);
    if (call != FileCall::Seek) {
        pc::Registers registers;
        kernel_.pc.cpu.Interrupt(pc::kDiskInterrupt, registers);
    }
    const Error error = fault ? fault(call, path) : Error::None;
    // A critical error that the INT 24h handler ignores lets the call go on as if nothing had
    // happened. Any other error fails it.
    if (error == Error::None || (IsCritical(error) && kernel_.RaiseCriticalError())) return true;
    Fail(error);
    return false;
}

FileSystem::OpenFile* FileSystem::Begin(FileCall call, Handle handle) {
    // A handle below 5 wraps to a huge index and fails the bounds test.
    const size_t index = handle - kFirstFileHandle;
    if (index >= files_.size() || files_[index].descriptor < 0 || files_[index].owner != kernel_.currentProgram()) {
        Fail(Error::InvalidHandle);
        return nullptr;
    }
    return Begin(call, files_[index].path) ? &files_[index] : nullptr;
}

std::optional<Handle> FileSystem::OpenOnHost(std::string_view path, int flags) {
    const Psp owner = kernel_.currentProgram();
    const size_t held = std::count_if(files_.begin(), files_.end(), [&](const OpenFile& file) {
        return file.descriptor >= 0 && file.owner == owner;
    });
    if (held >= kernel_.HandleCount()) return Fail(Error::TooManyOpenFiles);

    const bool creates = (flags & O_CREAT) != 0;
    const auto hostPath = Locate(path, creates);
    if (!hostPath) return std::nullopt;
    if (creates) GiveBackSpaceOf(*hostPath);
    const int descriptor = open(hostPath->c_str(), flags | O_CLOEXEC, 0666);
    if (descriptor < 0) return Fail(HostError());

    auto slot = std::find_if(files_.begin(), files_.end(), [](const OpenFile& file) { return file.descriptor < 0; });
    // Growing the table invalidates the old iterator, so the one that `emplace` returns is used.
    // Free slots come first: with 5 and 6 open, closing 5 makes the next open return 5 again.
    if (slot == files_.end()) slot = files_.emplace(slot);
    *slot = {descriptor, owner, 0, std::string(path)};
    return static_cast<Handle>(kFirstFileHandle + (slot - files_.begin()));
}

std::optional<std::string> FileSystem::Locate(std::string_view path, bool mayBeAbsent) {
    if (path.empty()) return Fail(Error::PathNotFound);
    drive::Location location = drive_.Locate(path);
    // An absent file passes only for a caller that is about to create it; its path then says
    // where.
    if (location.kind == Kind::File || (location.kind == Kind::Absent && mayBeAbsent)) {
        return std::move(location.hostPath);
    }
    if (location.kind == Kind::Absent) return Fail(Error::FileNotFound);
    return Fail(location.kind == Kind::NoDirectory ? Error::PathNotFound : Error::AccessDenied);
}

// Must run before the file is truncated or removed, since it asks the host for the size by path.
// An absent file gives nothing back.
void FileSystem::GiveBackSpaceOf(const std::string& hostPath) {
    struct stat status {};
    if (freeSpace && stat(hostPath.c_str(), &status) == 0) *freeSpace += status.st_size;
}

std::nullopt_t FileSystem::Fail(Error error) {
    extendedError = error;
    return std::nullopt;
}

}  // namespace dos
