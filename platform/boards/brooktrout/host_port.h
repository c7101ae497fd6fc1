#pragma once

#include <bitset>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/boards/brooktrout/wire.h"
#include "platform/pc/pc.h"

namespace boards::brooktrout {

/// The four ports and the IRQ of a channel. It holds the host to the rules that all commands and events share.
class HostPort final : public pc::PortDevice {
public:
    static constexpr uint16_t kPorts = 4;
    /// Carries a command out. False when it is not in order.
    using Interpreter = std::function<bool(const Command&)>;

    /// Only a board that takes firmware has a DMA enable bit in its status port.
    HostPort(pc::Pc& machine, uint16_t address, uint8_t irq, bool hasDmaEnable, Interpreter interpreter);

    uint8_t ReadPort(uint16_t port) override;
    void WritePort(uint16_t port, uint8_t value) override;

    /// How soon an event is shown when nothing else is said.
    static constexpr pc::Time kEventDelay = std::chrono::milliseconds(1);

    /// Events are shown in order, each after its delay and once the one before has been acknowledged.
    void Post(Event event, pc::Time delay = kEventDelay);
    /// Puts data behind the data port, and posts the event that offers them: the host may read them once it has read
    /// that event.
    void Offer(formats::ByteView data, Event offer);
    bool OfferWasRead() const { return offered_.empty(); }
    /// Whether the host had read an event of that code since it was last asked, when it began the command at hand: at
    /// the first byte of the command's block, if it has one.
    bool ReadSinceAsked(uint8_t code);
    bool dmaEnabled() const { return dmaEnabled_; }
    /// Forgets the events and the data on their way.
    void Clear();
    /// The same, and takes the next command whatever its sequence bit.
    void Reboot();
    /// A driver that is being installed anew counts its commands from the start: its first may be a reset with the
    /// first sequence bit, whichever is due.
    void SetDriverStarting(bool starting) { driverStarting_ = starting; }

    void Fault(const std::string& what);
    const std::vector<std::string>& faults() const { return faults_; }

    /// While firmware is loaded, the host need not heed the attention bit.
    bool loading = false;

    // For tests.
    void StayBusy(pc::Time span) { busyUntil_ = machine_.clock.now() + span; }
    pc::Time busyAfterEachCommand{};
    bool attention = false;
    bool attentionAfterEachBlock = false;
    /// It takes commands, but does nothing and reports nothing.
    bool dead = false;
    std::optional<uint8_t> diesAtCommand;
    /// While it has a value it collects all commands but the acknowledgements.
    std::optional<std::vector<Command>> trace;

private:
    struct Posted {
        Event event;
        pc::Time due;
        bool offersData = false;
    };
    enum class Showing { Nothing, Pending, Read };

    uint8_t Status() const;
    uint8_t ReadEventCode();
    uint8_t ReadData();
    void TakeCommand(uint8_t byte);
    void Acknowledge();
    void Interpret(const Command& command);
    void Enqueue(Posted posted);
    void ShowNextEvent();
    bool busy() const { return machine_.clock.now() < busyUntil_; }

    pc::Pc& machine_;
    uint16_t address_;
    uint8_t irq_;
    bool hasDmaEnable_;
    Interpreter interpreter_;

    std::optional<uint8_t> sequenceBit_;
    bool driverStarting_ = false;
    uint8_t parameter_ = 0;
    formats::Bytes written_;
    std::deque<uint8_t> offered_;
    bool offerRead_ = false;  // the event that offers them, or reported that it was not
    bool paused_ = false;
    bool dmaEnabled_ = false;
    pc::Time busyUntil_{};

    std::deque<Posted> events_;
    pc::Alarm nextEvent_;
    Showing showing_ = Showing::Nothing;
    uint8_t eventBit_ = 0;
    size_t eventBytesRead_ = 0;
    std::bitset<128> read_;               // by event code
    std::bitset<128> readBeforeBlock_;    // when the first byte of the block on its way came
    std::bitset<128> readBeforeCommand_;  // when the command at hand began

    std::vector<std::string> faults_;
};

}  // namespace boards::brooktrout
