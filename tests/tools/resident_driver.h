#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/multiplex/descriptor.h"
#include "platform/resident/listener.h"

namespace support {

/// Stays resident on a drive as a CAS driver does, on its socket and with its pid file, and answers the installed
/// check and the external data call there, from a thread of the test. Nothing else.
class ResidentDriver {
public:
    using ExternalData = std::array<uint8_t, 256>;

    ResidentDriver(const std::string& driveRoot, uint8_t multiplexId, const ExternalData& block);
    ResidentDriver(const ResidentDriver&) = delete;
    ResidentDriver& operator=(const ResidentDriver&) = delete;
    ~ResidentDriver();

    /// AX of each call, as it came.
    std::vector<uint16_t> calls() const;

private:
    void Serve();
    void Answer(const multiplex::Descriptor& caller);

    const ExternalData block_;
    resident::Listener listener_;
    multiplex::Descriptor stopRead_, stopWrite_;
    mutable std::mutex mutex_;
    std::vector<uint16_t> calls_;
    std::thread thread_;
};

}  // namespace support
