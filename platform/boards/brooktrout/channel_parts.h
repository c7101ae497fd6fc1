#pragma once

#include <optional>
#include <string>

#include "platform/boards/brooktrout/configuration.h"
#include "platform/boards/brooktrout/host_port.h"
#include "platform/boards/exchange/exchange.h"

namespace boards::brooktrout {

/// How a channel is built and wired.
struct Fitting {
    int exchangeLine = 0;
    uint16_t address = 0;
    uint8_t irq = 0;
    uint8_t dmaChannel = 0;
    /// It needs a reset of its board and firmware, and has a DMA enable bit. The older kind runs from ROM.
    bool loadable = true;
    /// Its trunk gives the digits after the number as tones once the call is taken, not with the rings.
    bool digitsAsTones = false;
    /// What it must be told after each reset.
    std::vector<Setting> configuration;
};

/// What the host has set since the last reset.
struct Settings {
    bool dma = false;
    size_t blockSize = 0;
    int bitsPerSecond = 0;
    std::string stationId;
    int rings = 0;
};

/// What the channel says where a test may want to hear something else.
struct Verdicts {
    uint8_t cpu = 0x0F;
    uint8_t downloadStatus = 0;
    uint8_t pcmResult = 0;
    uint8_t dialResult = 0;
};

/// What the activities of a channel work with.
struct ChannelParts {
    ChannelParts(pc::Pc& host, Exchange& exchange, const Fitting& wiring, Station& station,
                 HostPort::Interpreter interpreter);

    /// The block that the host has just announced with 3Eh, from the data port or by DMA. None when it is not there
    /// whole, when the command has a parameter, or when the host began the block before it had read a call for data
    /// since the block before.
    std::optional<formats::Bytes> TakeBlock(const Command& command);
    /// Moves a block into the host's memory. False when the host has not set that up.
    [[nodiscard]] bool DeliverByDma(formats::ByteView block);

    void SayHello() { telephone.Send(Hello{.stationId = settings.stationId, .bitsPerSecond = settings.bitsPerSecond}); }
    void ReportRemoteId(const std::string& stationId, bool fine);

    pc::Pc& machine;
    const Fitting fitting;
    HostPort port;
    TelephoneLine telephone;
    Settings settings;
    Verdicts verdicts;
    bool hasFirmware;
    formats::Bytes firmware;  ///< Kept only while the port has a trace.

private:
    bool MayUseDma() const { return settings.dma && (port.dmaEnabled() || !fitting.loadable); }
};

/// What a channel is doing between two resets: a download or a call.
class Activity {
public:
    virtual ~Activity() = default;

    /// False when the command is not in order.
    [[nodiscard]] virtual bool OnCommand(const Command& command) = 0;
    virtual void OnCallOutcome(CallOutcome) {}
    virtual void OnFrame(const Frame&) {}
    virtual void OnSent() {}
    virtual void OnHangUp() {}
};

}  // namespace boards::brooktrout
