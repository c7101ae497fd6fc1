#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/boards/brooktrout/channel.h"

namespace boards::brooktrout {

/// The reset logic of the loadable boards at one base address. Its ports are also those of the channels that lie there:
/// it keeps for itself only the writes of a reset. Boards that share a base take their resets in turn.
class BoardControl final : public pc::PortDevice {
public:
    /// The wiring is written as a word, whose high byte reaches the fifth port.
    static constexpr uint16_t kPorts = 5;

    struct Board {
        uint8_t wiring = 0;  ///< Its IRQ and its DMA channel, four bits each.
        std::vector<Channel*> channels;
    };

    explicit BoardControl(uint16_t base) : base_(base) {}

    void AddBoard(Board board) { boards_.push_back(std::move(board)); }
    void Cover(uint16_t port, pc::PortDevice& channel) { covered_[port] = &channel; }

    uint8_t ReadPort(uint16_t port) override;
    void WritePort(uint16_t port, uint8_t value) override;

    /// The first write that did not belong into a reset.
    const std::optional<std::string>& fault() const { return fault_; }

private:
    void ContinueReset(uint16_t offset, uint8_t value);

    uint16_t base_;
    std::vector<Board> boards_;
    std::map<uint16_t, pc::PortDevice*> covered_;
    size_t turn_ = 0;
    size_t step_ = 0;
    std::optional<std::string> fault_;
};

}  // namespace boards::brooktrout
