#include "driver/brooktrout/events.h"

#include <algorithm>
#include <string>
#include <utility>

#include "driver/brooktrout/board_state.h"

namespace driver::brooktrout {
namespace {

constexpr std::string_view kDtmfDigitTable = "A1234567890*#BCD";
constexpr uint8_t kIgnoreDigit = 0x80;
constexpr size_t kMostDtmfDigits = 14;

// The BIOS count stands still in an interrupt handler, so the wait for a busy channel is measured on the 8253.
constexpr int kPollsPerTick = 64;
constexpr uint16_t kTimerCountsPerPoll = 0x10000 / kPollsPerTick;

/// Reading an event and waiting to acknowledge it call each other. All levels draw on one allowance, so that ports
/// which always show an event, as those of an empty slot do, cannot hold the machine.
struct Allowance {
    int events = 32;
    int polls = 182 * kPollsPerTick;
};

template <Record EventBlock>
EventBlock ReadEventBlock(Line& line) {
    EventBlock block;
    line.cpu.ReadPortBlock(line.dataPort(), WritableBytesOf(block));
    return block;
}

void StoreDtmfDigit(Line& line, uint8_t parameter) {
    if ((parameter & kIgnoreDigit) != 0 || line.didDigitCount == 0) return;
    const size_t room = std::min<size_t>(line.didDigitCount, kMostDtmfDigits);
    const std::string kept(line.header.didDigits.view().substr(0, room - 1));
    line.header.didDigits = kept + kDtmfDigitTable[parameter % kDtmfDigitTable.size()];
}

void StoreRemoteId(Line& line, const RemoteIdBlock& block) {
    const std::string_view padded = block.stationId.view();
    line.header.remoteStationId = padded.substr(std::min(padded.find_first_not_of(' '), padded.size()));
    line.fineReceived = (block.capabilities & RemoteIdBlock::kFineResolution) != 0;
}

void Store(Line& line, Event event) {
    BoardData& boards = line.boards;
    switch (event.code) {
        case EventCode::Ready: line.readySeen = true; break;
        case EventCode::DtmfDigit: StoreDtmfDigit(line, event.parameter); break;
        case EventCode::RemoteId: StoreRemoteId(line, ReadEventBlock<RemoteIdBlock>(line)); break;
        case EventCode::DownloadDone: line.downloadStatus = ReadEventBlock<DownloadResultBlock>(line).status; break;
        case EventCode::IncomingCall:
            if (event.parameter == 0) line.pendingDid = ReadEventBlock<CallInfoBlock>(line).didDigits.view();
            break;
        case EventCode::BoardInfo:
            line.infoSeen = true;
            if (!boards.family.loadable || event.parameter != 0) boards.info = ReadEventBlock<BoardInfoBlock>(line);
            break;
        case EventCode::ResetDone:
            line.resetSeen = true;
            if (boards.family.loadable) boards.identity = ReadEventBlock<BoardIdentityBlock>(line);
            break;
        case EventCode::PcmResult:
            if (std::exchange(line.pcmResultWanted, false)) line.pcmResult = event.parameter;
            break;
        default: break;
    }
}

bool IssueWithin(Allowance& allowance, Line& line, Command command, uint8_t parameter);

std::optional<Event> ReadWithin(Allowance& allowance, Line& line) {
    while (allowance.events > 0) {
        const uint8_t status = ReadStatus(line);
        if ((status & kEventPending) == 0) break;
        --allowance.events;
        const uint8_t codeByte = line.cpu.ReadPort(line.commandPort());
        Event event{static_cast<EventCode>(codeByte & ~kSequenceBit)};
        if ((status & kEventHasParameter) != 0) event.parameter = line.cpu.ReadPort(line.parameterPort());
        if (event.code == EventCode::None) continue;
        Store(line, event);
        IssueWithin(allowance, line, Command::Acknowledge, codeByte);
        return event;
    }
    return std::nullopt;
}

bool IssueWithin(Allowance& allowance, Line& line, Command command, uint8_t parameter) {
    for (;;) {
        {
            const pc::InterruptsDisabled atOnce(line.cpu);
            if (!IsBusy(line)) {
                WriteCommand(line, command, parameter);
                return true;
            }
            ReadWithin(allowance, line);
        }
        if (allowance.events == 0 || --allowance.polls < 0) return false;
        line.driver.clock.WaitTimerCounts(kTimerCountsPerPoll);
    }
}

}  // namespace

std::optional<Event> ReadBoardEvents(Line& line) {
    Allowance allowance;
    return ReadWithin(allowance, line);
}

bool IssueBoardCommand(Line& line, Command command, uint8_t parameter) {
    Allowance allowance;
    return IssueWithin(allowance, line, command, parameter);
}

}  // namespace driver::brooktrout
