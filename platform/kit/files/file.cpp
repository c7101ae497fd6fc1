/*
 * Wraps a file descriptor with reads and writes at given offsets, an append that takes itself back
 * on failure, and a stream that reads ahead in blocks. Failed opens, reads and writes become
 * Errors. The size is taken once at opening and afterwards moved only by Append, which uses it
 * both as the place to write and as the length to return to.
 */
#include "platform/kit/files/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <tuple>

#include "platform/kit/core/status.h"
#include "platform/windows/paths.h"

namespace kit {
namespace {

constexpr mode_t kReadAndWriteForAll = 0666;

int FlagsOf(File::Mode mode) {
    // Without O_NONBLOCK, opening a named pipe would wait for ever.
    const int always = O_CLOEXEC | O_NONBLOCK;
    if (mode == File::Mode::Read) return always | O_RDONLY;
    return always | O_RDWR | O_CREAT | (mode == File::Mode::Replace ? O_TRUNC : 0);
}

}  // namespace

// The path must be declared before the descriptor in the class, since members are set in that
// order and open needs it.
File::File(std::string_view path, Mode mode)
    : hostPath_(win::HostPath(path)), descriptor_(open(hostPath_.c_str(), FlagsOf(mode), kReadAndWriteForAll)) {
    if (descriptor_ < 0) throw Error(mode == Mode::Read ? kCannotRead : kCannotWrite, std::strerror(errno));
    struct stat status {};
    if (fstat(descriptor_, &status) == 0) size_ = status.st_size;
}

File::~File() { close(descriptor_); }

void File::Read(uint64_t offset, ByteSpan bytes) const {
    while (!bytes.empty()) {
        // May deliver less than was asked for, hence the loop. An empty span makes no call at all,
        // which Peek relies on behind the end.
        const ssize_t count = pread(descriptor_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (count < 0) throw Error(kCannotRead, std::strerror(errno));
        if (count == 0) throw Error(kCutOff);
        bytes = bytes.subspan(count);
        offset += count;
    }
}

// Leaves size_ alone, even when it writes beyond it; Append counts for itself.
void File::Overwrite(uint64_t offset, ByteView bytes) {
    while (!bytes.empty()) {
        const ssize_t count = pwrite(descriptor_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (count <= 0) throw Error(kCannotWrite, std::strerror(errno));
        bytes = bytes.subspan(count);
        offset += count;
    }
}

void File::Append(std::initializer_list<ByteView> parts) {
    uint64_t end = size_;
    try {
        for (const ByteView part : parts) {
            if (end + part.size() > UINT32_MAX) throw Error(kCannotAppend, "it would grow beyond 4 GB");
            Overwrite(end, part);
            end += part.size();
        }
    } catch (const Error&) {
        // Cuts off the parts already written; size_ still has the old length. The result is
        // ignored so that the first Error is the one reported.
        std::ignore = ftruncate(descriptor_, static_cast<off_t>(size_));
        throw;
    }
    size_ = end;
}

void FileStream::Read(ByteSpan bytes) {
    while (!bytes.empty()) {
        // Also true before the first read, when both are 0.
        if (used_ == block_.size()) Refill();
        const size_t count = std::min(bytes.size(), block_.size() - used_);
        std::copy_n(&block_[used_], count, bytes.begin());
        used_ += count;
        bytes = bytes.subspan(count);
    }
}

void FileStream::Refill() {
    constexpr uint64_t kBlockBytes = 32768;
    // Guards the subtraction below, which would wrap round behind the end.
    if (nextBlock_ >= end_) throw Error(kCutOff, "its data end before its last row");
    block_.resize(std::min(kBlockBytes, end_ - nextBlock_));
    file_.Read(nextBlock_, block_);
    nextBlock_ += block_.size();
    used_ = 0;
}

}  // namespace kit
