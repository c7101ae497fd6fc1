/*
 * Gives a `FileSystem` handle an owner that closes it, and turns partial transfers into ones that
 * move all or fail. A null `system_` marks that no file is open, so closing, moving and releasing
 * all turn on that pointer.
 */
#include "platform/dos/file.h"

namespace dos {

using Origin = FileSystem::Origin;

File& File::operator=(File&& other) noexcept {
    Close();
    system_ = std::exchange(other.system_, nullptr);
    handle_ = other.handle_;
    return *this;
}

File File::Open(FileSystem& system, std::string_view path, OpenMode mode) { return {system, system.Open(path, mode)}; }

File File::Create(FileSystem& system, std::string_view path) { return {system, system.Create(path)}; }

void File::Close() {
    // Clearing `system_` makes a second `Close`, or the destructor after it, do nothing.
    if (FileSystem* system = std::exchange(system_, nullptr)) system->Close(handle_);
}

Handle File::Release() {
    // Otherwise the destructor would close a handle that now belongs to the caller.
    system_ = nullptr;
    return handle_;
}

std::optional<formats::ByteSpan> File::ReadSome(formats::ByteSpan buffer) {
    const std::optional<size_t> count = system_->Read(handle_, buffer);
    return count ? std::optional(buffer.first(*count)) : std::nullopt;
}

bool File::ReadAll(formats::ByteSpan buffer) {
    return MovedAll(system_->Read(handle_, buffer), buffer.size(), Error::EndOfFile);
}

bool File::WriteAll(formats::ByteView data) {
    return MovedAll(system_->Write(handle_, data), data.size(), Error::DiskFull);
}

bool File::Seek(uint32_t offset) { return system_->Seek(handle_, Origin::Start, offset).has_value(); }

std::optional<uint32_t> File::SeekToEnd() { return system_->Seek(handle_, Origin::End, 0); }

std::optional<uint32_t> File::Position() { return system_->Seek(handle_, Origin::Current, 0); }

bool File::MovedAll(std::optional<size_t> moved, size_t wanted, Error shortfall) {
    // A failed call has no count and keeps its own error. Moving 10 bytes of 16 sets `shortfall`
    // instead, and both cases compare unequal to `wanted`.
    if (moved && *moved < wanted) system_->extendedError = shortfall;
    return moved == wanted;
}

}  // namespace dos
