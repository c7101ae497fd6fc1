#pragma once

#include <array>
#include <cstdint>

#include "formats/bytes.h"
#include "formats/little_endian.h"
#include "platform/multiplex/descriptor.h"
#include "platform/pc/registers.h"

namespace multiplex {

/// A pointer register reaches no further than its segment.
constexpr size_t kLargestBuffer = 0x10000;

/// A connection carries one call and its answer. Each is this head and then the buffer; an answer may bring a file.
struct MessageHead {
    static constexpr std::array<uint8_t, 8> kMagic{'I', 'N', 'T', ' ', '2', 'F', 'h', 1};

    std::array<uint8_t, 8> magic = kMagic;
    formats::Le<uint16_t> ax, bx, cx, dx, si, di;
    formats::Le<uint32_t> bufferSize;
};

/// On a socket that does not block, it fails when the message does not fit.
bool SendMessage(const Descriptor& socket, const pc::Registers& registers, const Descriptor& file = {});

/// Gathers a message from the pieces in which it arrives.
class MessageReader {
public:
    enum class Progress { Incomplete, Complete, Broken };

    /// Reads what has arrived; a blocking socket waits for it. `Broken` is rubbish, or an end that came too early.
    [[nodiscard]] Progress ReadFrom(const Descriptor& socket);

    /// Of a complete message. Their buffer lies in this reader.
    pc::Registers registers();
    Descriptor TakeFile() { return std::move(file_); }

private:
    ssize_t Receive(const Descriptor& socket, formats::ByteSpan room);

    MessageHead head_;
    formats::Bytes buffer_;
    size_t received_ = 0;
    Descriptor file_;
};

}  // namespace multiplex
