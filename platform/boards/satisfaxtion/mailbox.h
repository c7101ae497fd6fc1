#pragma once

#include <deque>
#include <utility>

#include "platform/boards/satisfaxtion/message.h"

namespace boards::satisfaxtion {

/// The messages that wait in the FIFO for the host.
class Mailbox {
public:
    void Post(const Message& message) { PostBytes(message.ToBytes()); }
    /// As they are, even if they make no proper message.
    void PostBytes(formats::Bytes bytes) { waiting_.push_back(std::move(bytes)); }
    void Clear() { *this = {}; }

    bool empty() const { return waiting_.empty(); }

    uint8_t ReadByte() {
        Require(!empty() && read_ < waiting_.front().size(), "a read beyond the end of the message");
        return waiting_.front()[read_++];
    }

    void Acknowledge() {
        Require(!empty(), "an acknowledgement without a message");
        const bool whole = std::exchange(read_, 0) == waiting_.front().size();
        waiting_.pop_front();
        Require(whole, "an acknowledgement before the end of the message");
    }

private:
    std::deque<formats::Bytes> waiting_;
    size_t read_ = 0;
};

}  // namespace boards::satisfaxtion
