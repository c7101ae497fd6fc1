#include "platform/boards/brooktrout/channel_parts.h"

#include <algorithm>

namespace boards::brooktrout {

using formats::Bytes;

ChannelParts::ChannelParts(pc::Pc& host, Exchange& exchange, const Fitting& wiring, Station& station,
                           HostPort::Interpreter interpreter)
    : machine(host),
      fitting(wiring),
      port(host, wiring.address, wiring.irq, wiring.loadable, std::move(interpreter)),
      telephone(exchange, wiring.exchangeLine, station),
      hasFirmware(!wiring.loadable) {}

std::optional<Bytes> ChannelParts::TakeBlock(const Command& command) {
    if (command.parameter != 0 || !port.ReadSinceAsked(Event::Ready)) return std::nullopt;
    if (!settings.dma) return command.block.size() == settings.blockSize ? std::optional(command.block) : std::nullopt;
    Bytes block(settings.blockSize);
    if (!command.block.empty() || !MayUseDma() || !machine.dma.ReadMemory(fitting.dmaChannel, block))
        return std::nullopt;
    return block;
}

bool ChannelParts::DeliverByDma(formats::ByteView block) {
    return MayUseDma() && machine.dma.WriteMemory(fitting.dmaChannel, block);
}

void ChannelParts::ReportRemoteId(const std::string& stationId, bool fine) {
    constexpr size_t kIdOffset = 4, kIdLength = 20;
    constexpr uint8_t kFineBit = 0x40;
    const std::string padded = std::string(kIdLength - std::min(stationId.size(), kIdLength), ' ') + stationId;
    Bytes block(kEventBlockSize);
    block[1] = fine ? kFineBit : 0;
    std::copy_n(padded.begin(), kIdLength, block.begin() + kIdOffset);
    port.Post({.code = Event::RemoteId, .block = std::move(block)});
}

}  // namespace boards::brooktrout
