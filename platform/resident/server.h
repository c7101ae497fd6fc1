#pragma once

#include <chrono>
#include <functional>
#include <list>
#include <optional>

#include "platform/dos/dos.h"
#include "platform/multiplex/message.h"
#include "platform/resident/listener.h"

namespace resident {

/// Issues on this PC the INT 2Fh calls that other processes send for one multiplex id. It never waits for a caller.
class Server {
public:
    /// `unloaded` tells, after each call, whether the resident program has gone.
    Server(dos::Dos& dos, const std::string& driveRoot, uint8_t multiplexId, std::function<bool()> unloaded);

    bool listening() const { return listener_.has_value(); }
    /// Waits at most that long for a caller, and answers the calls that have arrived.
    void Serve(std::chrono::milliseconds patience);

private:
    struct Caller {
        multiplex::Descriptor socket;
        multiplex::MessageReader call;
    };

    void Wait(std::chrono::milliseconds patience);
    void Admit();
    /// True when it is done with the caller.
    bool Attend(Caller& caller);

    dos::Dos& dos_;
    uint8_t multiplexId_;
    std::function<bool()> unloaded_;
    std::optional<Listener> listener_;
    std::list<Caller> callers_;  // oldest first
};

}  // namespace resident
