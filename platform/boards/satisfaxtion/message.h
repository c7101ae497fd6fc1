#pragma once

#include <cstdint>
#include <stdexcept>

#include "formats/bytes.h"
#include "formats/little_endian.h"

namespace boards::satisfaxtion {

/// Thrown inside the board where the host breaks the protocol. The board notes it and ignores the access.
class ProtocolFault : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

inline void Require(bool condition, const char* fault) {
    if (!condition) throw ProtocolFault(fault);
}

/// The kinds of message that the board sends unasked.
constexpr int16_t kErrorMessage = -2;
constexpr int16_t kIncomingCallMessage = -3;
constexpr int16_t kNotification = -7;

/// What crosses the FIFO, in either direction.
struct Message {
    struct Header {
        formats::Le<uint16_t> length;
        formats::Le<int16_t> code;
    };

    int16_t code = 0;
    formats::Bytes parameters;

    static Message Parse(formats::ByteView bytes) {
        const auto header = formats::RecordAt<Header>(bytes);
        Require(bytes.size() >= sizeof header && header.length == bytes.size(),
                "a command of another length than it says");
        return {header.code, {bytes.begin() + sizeof header, bytes.end()}};
    }

    formats::Bytes ToBytes() const {
        const Header header{static_cast<uint16_t>(sizeof(Header) + parameters.size()), code};
        formats::Bytes bytes;
        formats::Append(bytes, formats::BytesOf(header));
        formats::Append(bytes, parameters);
        return bytes;
    }

    bool operator==(const Message&) const = default;
};

formats::Bytes ParametersOf(const formats::Record auto& record) {
    const formats::ByteView bytes = formats::BytesOf(record);
    return {bytes.begin(), bytes.end()};
}

}  // namespace boards::satisfaxtion
