/*
 * Wraps the host's file calls, turning each path into a host path and each failure into a Status.
 * Opened descriptors go into a File, which closes them, and reads and writes share one loop that
 * splits them into chunks.
 */
#include "mailconv/base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/windows/paths.h"

namespace mailconv {
namespace {

Status OkOr(bool succeeded, Status failure) { return succeeded ? Status::Ok : failure; }

bool Open(std::string_view path, int flags, File& file) {
    constexpr mode_t kReadAndWrite = 0666;
    // The new file is opened before Reset closes the one that `file` held. A failed open passes
    // -1, so `file` then ends up closed.
    file.Reset(open(win::HostPath(path).c_str(), O_RDWR | O_CLOEXEC | flags, kReadAndWrite));
    return file.isOpen();
}

// Takes `read` or `write` as the transfer. 70000 bytes go as 32256, 32256 and 5488; a request that
// moves fewer bytes than asked ends the loop as a failure. An empty span succeeds without a call.
template <typename Span, typename Transfer>
bool InChunks(const File& file, Span bytes, Transfer transfer) {
    while (!bytes.empty()) {
        const size_t request = std::min(bytes.size(), kFileChunk);
        if (transfer(file.descriptor(), bytes.data(), request) != static_cast<ssize_t>(request)) return false;
        bytes = bytes.subspan(request);
    }
    return true;
}

}  // namespace

void File::Reset(int descriptor) {
    if (isOpen()) close(descriptor_);
    descriptor_ = descriptor;
}

TemporaryPath::~TemporaryPath() {
    if (!keep_) RemoveFile(path_);
}

Status OpenShared(std::string_view path, File& file) { return OkOr(Open(path, 0, file), Status::OpenFailed); }

Status CreateNewFile(std::string_view path, File& file) {
    return OkOr(Open(path, O_CREAT | O_TRUNC, file), Status::CreateFailed);
}

void RemoveFile(std::string_view path) { unlink(win::HostPath(path).c_str()); }

Status RenameFile(std::string_view oldPath, std::string_view newPath) {
    return OkOr(std::rename(win::HostPath(oldPath).c_str(), win::HostPath(newPath).c_str()) == 0, Status::OpenFailed);
}

Status FileExists(std::string_view path) {
    struct stat status {};
    // lstat does not follow a symbolic link, so a link counts as existing even when its target is
    // gone. A directory counts too.
    return OkOr(lstat(win::HostPath(path).c_str(), &status) == 0, Status::OpenFailed);
}

Status SeekFile(const File& file, int64_t offset, SeekOrigin origin) {
    // The enumerators are passed to lseek as plain numbers, so they must match the host's
    // constants.
    static_assert(SEEK_SET == 0 && SEEK_CUR == 1 && SEEK_END == 2);
    if (origin < SeekOrigin::Start || origin > SeekOrigin::End) return Status::BadSeekOrigin;
    return OkOr(lseek(file.descriptor(), offset, static_cast<int>(origin)) != -1, Status::SeekFailed);
}

Status FileSize(const File& file, uint32_t& size) {
    struct stat status {};
    // Sizes must fit 32 bits. `size` is written in either case, and 4294967296 bytes would be cut
    // to 0, so it means something only when the status is Ok.
    const bool known = fstat(file.descriptor(), &status) == 0 && status.st_size <= std::numeric_limits<uint32_t>::max();
    size = static_cast<uint32_t>(status.st_size);
    return OkOr(known, Status::SeekFailed);
}

Status ReadChunked(const File& file, formats::ByteSpan bytes) {
    return OkOr(InChunks(file, bytes, read), Status::ReadFailed);
}

Status WriteChunked(const File& file, formats::ByteView bytes) {
    return OkOr(InChunks(file, bytes, write), Status::WriteFailed);
}

}  // namespace mailconv
