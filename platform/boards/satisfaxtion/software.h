#pragma once

#include <optional>

#include "platform/boards/satisfaxtion/memory_window.h"
#include "platform/boards/satisfaxtion/modem.h"

namespace boards::satisfaxtion {

/// The downloaded software: it carries out the host's commands.
class Software {
public:
    Software(Modem& modem, MemoryWindow& window) : modem_(modem), window_(window) {}

    /// Gives the parameters of the response, if the command draws one. No buffer is granted beyond `largestGrant`.
    std::optional<formats::Bytes> Execute(const Message& command, size_t largestGrant);

    /// The host has filled or emptied the buffer that it was last granted.
    void EndTransfer();

private:
    struct Grant {
        Direction direction;
        uint32_t address;
        size_t count;
        bool cutShort;
        uint8_t byteBelow;
    };

    void Configure(const Message& command);
    void Announce(const Message& command);
    formats::Bytes Answer(const Message& command, size_t largestGrant);
    formats::Bytes GrantBuffer(Direction direction, size_t wanted, size_t largestGrant);

    Modem& modem_;
    MemoryWindow& window_;
    std::optional<Grant> grant_;
    uint32_t bytesMoved_ = 0;
};

}  // namespace boards::satisfaxtion
