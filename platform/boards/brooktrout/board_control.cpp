#include "platform/boards/brooktrout/board_control.h"

#include <utility>

#include "formats/text.h"

namespace boards::brooktrout {
namespace {

// No command of a channel has this code.
constexpr uint8_t kHold = 0x5E;
constexpr uint8_t kStart = 0x56;

}  // namespace

uint8_t BoardControl::ReadPort(uint16_t port) {
    const auto channel = covered_.find(port);
    return channel == covered_.end() ? 0xFF : channel->second->ReadPort(port);
}

void BoardControl::WritePort(uint16_t port, uint8_t value) {
    if (port == base_ && value == kHold) {
        for (Channel* channel : boards_[turn_].channels) channel->Hold();
        step_ = 1;
    } else if (step_ != 0) {
        ContinueReset(port - base_, value);
    } else if (const auto channel = covered_.find(port); channel != covered_.end()) {
        channel->second->WritePort(port, value);
    }
}

void BoardControl::ContinueReset(uint16_t offset, uint8_t value) {
    const Board& board = boards_[turn_];
    const std::pair<uint16_t, uint8_t> writes[] = {
        {0, kHold}, {3, 0x00}, {3, 0xFF}, {3, 0x00}, {0, kStart}, {3, board.wiring}, {4, 0x00},
    };
    if (writes[step_] != std::pair(offset, value)) {
        if (!fault_)
            fault_ = "board " + formats::HexWord(base_) + ": " + formats::HexByte(value) + " written in a reset";
        return;
    }
    if (++step_ < std::size(writes)) return;
    for (Channel* channel : board.channels) channel->Boot();
    step_ = 0;
    turn_ = (turn_ + 1) % boards_.size();
}

}  // namespace boards::brooktrout
