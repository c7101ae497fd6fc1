#pragma once

#include <cstdint>
#include <string>

#include "platform/multiplex/descriptor.h"

namespace resident {

/// How this process is found on its drive: a listening socket and a pid file, for as long as the object lives.
class Listener {
public:
    /// Replaces what a killed process has left. Throws when it cannot.
    Listener(const std::string& driveRoot, uint8_t multiplexId);
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    ~Listener() { RemoveFiles(); }

    const multiplex::Descriptor& socket() const { return socket_; }
    /// A connection that does not block, if a caller is waiting.
    multiplex::Descriptor Accept();

private:
    void WritePidFile();
    void RemoveFiles();

    uint8_t multiplexId_;
    multiplex::Descriptor directory_;
    multiplex::Descriptor socket_;
};

}  // namespace resident
