#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "driver/brooktrout/board_family.h"
#include "driver/brooktrout/buffer_ring.h"
#include "driver/brooktrout/dma_queue.h"
#include "driver/brooktrout/protocol.h"
#include "driver/brooktrout/t4_decoder.h"
#include "driver/core/driver.h"
#include "driver/core/page/page_converter.h"

namespace driver::brooktrout {

struct Line;

/// `GoOn`: the state has acted, and the line's state is to be called again at once without an event.
enum class Answer { Stop, GoOn };

/// One step of a chain that works a channel. It runs with interrupts disabled, and never waits or calls DOS.
using BoardState = Answer(Line& line, Event event);
using BoardStateHandler = BoardState*;

/// Where every chain ends. It starts the answer chain when a call comes in.
BoardState BoardIdleState;

/// What all lines share.
struct BoardData {
    BoardFamily family;
    std::array<DmaQueue, pc::kDmaChannels> dmaQueues;
    bool dmaReleased = false;
    // From the last event of their kind on any line.
    BoardIdentityBlock identity;
    BoardInfoBlock info;
};

enum class Route : uint8_t { None, Signalled, Did };
enum class PcmMode : uint8_t { None, First, Second };

/// The board's side of a line record.
struct LineHardwarePart {
    // From the configuration.
    uint16_t ioBase = 0;
    uint8_t irq = 0;
    uint8_t dmaChannel = 0;
    Route route{};
    uint8_t countryCode = 0;
    uint8_t didDigitCount = 0;
    uint8_t didStartCode = 0;
    bool programmedIo = false;
    bool pauseDial = false;
    PcmMode pcmMode{};

    uint16_t commandPort() const { return ioBase; }
    uint16_t dataPort() const { return ioBase + 1; }
    uint16_t parameterPort() const { return ioBase + 2; }
    uint16_t statusPort() const { return ioBase + 3; }

    BoardStateHandler boardStateHandler = BoardIdleState;
    uint8_t sequenceBit = 0;
    Deadline boardDeadline;

    // What events have left.
    bool readySeen = false;
    bool resetSeen = false;
    bool infoSeen = false;
    bool pcmResultWanted = false;
    uint8_t pcmResult = 0;
    uint8_t downloadStatus = 0;
    FixedText<16> pendingDid;

    StateHandler restartNext = nullptr;
    StateHandler restartFail = nullptr;

    // Sending.
    StateHandler feedNext = nullptr;
    StateHandler feedFail = nullptr;
    Deadline hardwareDeadline;
    bool dialStarted = false;
    bool connectedSeen = false;

    // Receiving.
    std::optional<int> answerTicks;  ///< While the answer chain is at work: how long it has been.
    Event deferredEvent;             ///< It came while the end of a page waited for room in the ring.
    T4Decoder decoder;
    ByteView undecoded;  ///< The rest of the ring block that is being decoded.
};

struct Line final : LineRecord, LineHardwarePart {
    /// The memory that a line takes, in which its ring lies.
    static constexpr uint32_t kResidentSize = 4949;

    Line(Driver& owner, BoardData& shared, uint8_t number);

    void Configure(const BrooktroutLineConfig& config);
    bool BoardIsIdle() const { return boardStateHandler == BoardIdleState; }
    /// Like `Fail`, but a failure that the core recorded before the call stays the job's status.
    void FailCall(CasErrorCode code) { Fail(errorFlag ? header.status.value() : code); }

    pc::Processor& cpu;
    BoardData& boards;
    BoardBufferRing ring;
    PageConverter converter;
};

/// Every record of this build is a `Line`.
inline Line& AsLine(LineRecord& record) { return static_cast<Line&>(record); }

void ForEachActiveLine(Driver& driver, auto action) {
    for (const auto& record : driver.lines) {
        if (record->active) action(AsLine(*record));
    }
}

}  // namespace driver::brooktrout
