#pragma once

#include <map>
#include <string>
#include <vector>

#include "formats/config_image.h"
#include "platform/boards/brooktrout/board_control.h"
#include "platform/boards/brooktrout/channel.h"

namespace boards::brooktrout {

/// The boards that a configuration describes, fitted into a PC and connected to the exchange.
class Rack {
public:
    /// Line n is the exchange's line `firstNumber` + n. A line whose ports are not free gets no channel.
    Rack(pc::Pc& machine, Exchange& exchange, const formats::ConfigImage& config, int firstNumber = 0);
    Rack(const Rack&) = delete;
    Rack& operator=(const Rack&) = delete;
    ~Rack();

    /// Where the host has broken the protocol.
    std::vector<std::string> Faults() const;

    /// While a driver is being installed, each channel may count its commands from the start.
    void SetDriverStarting(bool starting);

    /// Throws when the line has none.
    Channel& channel(size_t line) { return channels_.at(line); }

private:
    void FitChannel(size_t line, Exchange& exchange, const Fitting& fitting);
    void FitBoard(size_t firstLine, size_t lines, const formats::BrooktroutLineConfig& config);

    pc::Pc& machine_;
    std::map<size_t, Channel> channels_;         // by line
    std::map<uint16_t, HostPort*> ports_;        // by port
    std::map<uint16_t, BoardControl> controls_;  // by base address
};

}  // namespace boards::brooktrout
