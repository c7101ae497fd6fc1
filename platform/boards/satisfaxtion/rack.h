#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "formats/config_image.h"
#include "platform/boards/satisfaxtion/board.h"

namespace boards::satisfaxtion {

/// The boards of one PC: one for each line of the configuration, unless its ports are taken.
class Rack {
public:
    /// Line n hangs on line `firstNumber` + n of the exchange.
    Rack(pc::Pc& pc, Exchange& exchange, const formats::ConfigImage& config, int firstNumber = 0);

    /// Throws when the line has no board.
    Board& BoardOf(size_t line) const;
    /// Where the host has broken the protocol, on any board.
    std::vector<std::string> Faults() const;

private:
    std::array<std::unique_ptr<Board>, formats::kMaxLines> boards_;
};

}  // namespace boards::satisfaxtion
