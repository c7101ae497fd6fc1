#include "platform/multiplex/message.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace multiplex {
namespace {

// Bytes on their way through a socket, with room for one file descriptor beside them.
struct Parcel {
    explicit Parcel(formats::ByteSpan bytes) : data{bytes.data(), bytes.size()} {}
    Parcel(const Parcel&) = delete;
    Parcel& operator=(const Parcel&) = delete;

    void Attach(const Descriptor& file) {
        header.msg_controllen = file ? control.size() : 0;
        if (cmsghdr* attachment = CMSG_FIRSTHDR(&header)) {
            attachment->cmsg_len = CMSG_LEN(sizeof(int));
            attachment->cmsg_level = SOL_SOCKET;
            attachment->cmsg_type = SCM_RIGHTS;
            const int number = file.get();
            std::memcpy(CMSG_DATA(attachment), &number, sizeof number);
        }
    }

    Descriptor Detach() {
        const cmsghdr* attachment = CMSG_FIRSTHDR(&header);
        int number = -1;
        if (attachment != nullptr && attachment->cmsg_type == SCM_RIGHTS && attachment->cmsg_len == control.size()) {
            std::memcpy(&number, CMSG_DATA(attachment), sizeof number);
        }
        return Descriptor(number);
    }

    iovec data;
    // Without padding, in which a sender could place a second descriptor that nobody would close.
    alignas(cmsghdr) std::array<uint8_t, CMSG_LEN(sizeof(int))> control{};
    msghdr header{.msg_iov = &data, .msg_iovlen = 1, .msg_control = control.data(), .msg_controllen = control.size()};
};

}  // namespace

bool SendMessage(const Descriptor& socket, const pc::Registers& registers, const Descriptor& file) {
    const MessageHead head{.ax = registers.ax,
                           .bx = registers.bx,
                           .cx = registers.cx,
                           .dx = registers.dx,
                           .si = registers.si,
                           .di = registers.di,
                           .bufferSize = static_cast<uint32_t>(registers.buffer.size())};
    formats::Bytes message;
    formats::Append(message, formats::BytesOf(head));
    formats::Append(message, registers.buffer);

    for (size_t sent = 0; sent < message.size();) {
        Parcel parcel(formats::ByteSpan(message).subspan(sent));
        const Descriptor none;
        parcel.Attach(sent == 0 ? file : none);
        const ssize_t count = TEMP_FAILURE_RETRY(sendmsg(socket.get(), &parcel.header, MSG_NOSIGNAL));
        if (count < 0) return false;
        sent += count;
    }
    return true;
}

MessageReader::Progress MessageReader::ReadFrom(const Descriptor& socket) {
    while (received_ < sizeof head_ + buffer_.size()) {
        const formats::ByteSpan room = received_ < sizeof head_
                                           ? formats::WritableBytesOf(head_).subspan(received_)
                                           : formats::ByteSpan(buffer_).subspan(received_ - sizeof head_);
        const ssize_t count = Receive(socket, room);
        if (count <= 0) return count < 0 && errno == EAGAIN ? Progress::Incomplete : Progress::Broken;
        received_ += count;
        if (received_ == sizeof head_) {
            if (head_.magic != MessageHead::kMagic || head_.bufferSize > kLargestBuffer) return Progress::Broken;
            buffer_.resize(head_.bufferSize);
        }
    }
    return Progress::Complete;
}

pc::Registers MessageReader::registers() {
    return {head_.ax, head_.bx, head_.cx, head_.dx, head_.si, head_.di, false, buffer_};
}

ssize_t MessageReader::Receive(const Descriptor& socket, formats::ByteSpan room) {
    Parcel parcel(room);
    const ssize_t count = TEMP_FAILURE_RETRY(recvmsg(socket.get(), &parcel.header, MSG_CMSG_CLOEXEC));
    if (count <= 0) return count;
    if (Descriptor file = parcel.Detach()) file_ = std::move(file);
    return count;
}

}  // namespace multiplex
