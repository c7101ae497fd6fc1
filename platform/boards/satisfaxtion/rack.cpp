/*
 * Builds the boards that the configuration calls for and looks them up by line. A line without a
 * board keeps a null entry, so that the index of an entry is the line's number.
 */
#include "platform/boards/satisfaxtion/rack.h"

#include <stdexcept>

namespace boards::satisfaxtion {

Rack::Rack(pc::Pc& pc, Exchange& exchange, const formats::ConfigImage& config, int firstNumber) {
    for (size_t line = 0; line < boards_.size(); ++line) {
        const auto block = config.Line<formats::IntelLineConfig>(line);
        if (block.head.present == 0 || !Board::Fits(pc.ports, block.ioAddress)) continue;
        boards_[line] = std::make_unique<Board>(pc, exchange, firstNumber + static_cast<int>(line), block.ioAddress);
    }
}

Board& Rack::BoardOf(size_t line) const {
    // A line past the array throws `std::out_of_range` as well, from `at` itself, so callers meet
    // one kind of exception.
    if (!boards_.at(line)) throw std::out_of_range("no board on line " + std::to_string(line));
    return *boards_[line];
}

std::vector<std::string> Rack::Faults() const {
    std::vector<std::string> faults;
    for (size_t line = 0; line < boards_.size(); ++line) {
        if (!boards_[line]) continue;
        for (const std::string& fault : boards_[line]->faults()) {
            faults.push_back("line " + std::to_string(line) + ": " + fault);
        }
    }
    return faults;
}

}  // namespace boards::satisfaxtion
