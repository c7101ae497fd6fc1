/*
 * Builds channels and board controls from a configuration and puts them on the machine's I/O
 * ports. The constructor fits the channels first, because FitBoard looks up their ports and
 * collects pointers to them. ports_ links the two passes: it tells a port held by one of these
 * channels from one held by another device. The destructor detaches the devices before the maps
 * that own them are destroyed.
 */
#include "platform/boards/brooktrout/rack.h"

namespace boards::brooktrout {
namespace {

using formats::BrooktroutLineConfig;

constexpr uint16_t kBaseAlignment = 16;
constexpr uint8_t kRouteByTones = 1;

bool IsLoadable(uint8_t subtype) { return subtype != 1 && subtype != 5; }

// Subtypes 0 to 4 are looked up, so 2 gives four lines and 4 gives eight; higher ones count as one
// line.
size_t LinesPerBoard(uint8_t subtype) {
    constexpr size_t kLines[] = {1, 1, 4, 2, 8};
    return subtype < std::size(kLines) ? kLines[subtype] : 1;
}

}  // namespace

Rack::Rack(pc::Pc& machine, Exchange& exchange, const formats::ConfigImage& config, int firstNumber)
    : machine_(machine) {
    const bool loadable = IsLoadable(config.deviceSubtype);
    for (size_t line = 0; line < formats::kMaxLines; ++line) {
        const auto block = config.Line<BrooktroutLineConfig>(line);
        if (block.head.present == 0) continue;
        FitChannel(line, exchange,
                   {.exchangeLine = firstNumber + static_cast<int>(line),
                    .address = block.ioAddress,
                    .irq = block.irq,
                    .dmaChannel = block.dmaChannel,
                    .loadable = loadable,
                    .digitsAsTones = block.route == kRouteByTones && block.didDigitCount != 0,
                    .configuration = ConfigurationOf(static_cast<uint8_t>(line), block, loadable)});
    }
    const size_t lines = LinesPerBoard(config.deviceSubtype);
    for (size_t first = 0; loadable && first < formats::kMaxLines; first += lines) {
        if (channels_.contains(first)) FitBoard(first, lines, config.Line<BrooktroutLineConfig>(first));
    }
}

Rack::~Rack() {
    for (auto& [line, channel] : channels_) machine_.ports.Detach(channel.port());
    for (const auto& [base, control] : controls_) machine_.ports.Detach(control);
}

void Rack::FitChannel(size_t line, Exchange& exchange, const Fitting& fitting) {
    // 32 bits keep the sum from wrapping: address 0xFFFE ends at 0x10002, and the check refuses
    // port 0x10000.
    const uint32_t end = fitting.address + HostPort::kPorts;
    for (uint32_t port = fitting.address; port < end; ++port) {
        // All ports are checked before anything is created, so a conflict leaves no half-fitted
        // channel.
        if (port > UINT16_MAX || !machine_.ports.IsFree(port)) return;
    }
    // Map nodes do not move, so the pointers kept in ports_ and in the boards outlast later
    // insertions.
    HostPort& hostPort = channels_.try_emplace(line, machine_, exchange, fitting).first->second.port();
    machine_.ports.Attach(fitting.address, HostPort::kPorts, hostPort);
    for (uint32_t port = fitting.address; port < end; ++port) ports_[port] = &hostPort;
}

void Rack::FitBoard(size_t firstLine, size_t lines, const BrooktroutLineConfig& config) {
    // Rounds down to a multiple of 16: 0x30C gives 0x300.
    const uint16_t base = config.ioAddress - config.ioAddress % kBaseAlignment;
    // Boards with the same base share one control, whose ports are taken by then, so the check is
    // skipped for the second.
    for (uint16_t port = base; !controls_.contains(base) && port < base + BoardControl::kPorts; ++port) {
        if (!machine_.ports.IsFree(port) && !ports_.contains(port)) return;
    }
    BoardControl& control = controls_.try_emplace(base, base).first->second;
    for (uint16_t port = base; port < base + BoardControl::kPorts; ++port) {
        if (ports_.contains(port)) control.Cover(port, *ports_[port]);
    }
    machine_.ports.Attach(base, BoardControl::kPorts, control);

    BoardControl::Board board;
    // The IRQ goes into the bits from 4 up and the DMA channel below: IRQ 7 and channel 1 give
    // 0x71.
    board.wiring = config.irq << 4 | config.dmaChannel;
    for (auto& [line, channel] : channels_) {
        if (line >= firstLine && line < firstLine + lines) board.channels.push_back(&channel);
    }
    control.AddBoard(std::move(board));
}

void Rack::SetDriverStarting(bool starting) {
    for (auto& [line, channel] : channels_) channel.port().SetDriverStarting(starting);
}

std::vector<std::string> Rack::Faults() const {
    std::vector<std::string> faults;
    // Faults of the controls come first, then those of the channels by line, not in order of time.
    for (const auto& [base, control] : controls_) {
        if (const auto& fault = control.fault()) faults.push_back(*fault);
    }
    for (const auto& [line, channel] : channels_) {
        faults.insert(faults.end(), channel.faults().begin(), channel.faults().end());
    }
    return faults;
}

}  // namespace boards::brooktrout
