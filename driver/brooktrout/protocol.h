#pragma once

#include <array>
#include <cstdint>

#include "driver/core/vocabulary.h"

/// What crosses the four ports of a channel.
namespace driver::brooktrout {

// Bits of the status port.
constexpr uint8_t kEventPending = 0x80;
constexpr uint8_t kBusy = 0x40;
constexpr uint8_t kEventHasParameter = 0x20;
constexpr uint8_t kAttention = 0x04;
constexpr uint8_t kDmaEnable = 0x01;

/// Alternates from command to command. In an event it is the board's, and no part of the code.
constexpr uint8_t kSequenceBit = 0x80;

/// The configuration chain sends others too, which are known only by their numbers.
enum class Command : uint8_t {
    Resume = 0x00,
    Reset = 0x01,
    Pause = 0x11,
    TransferMode = 0x14,
    GetBoardInfo = 0x16,
    AnswerRings = 0x1F,
    BlockSize = 0x20,
    SetupPcm = 0x22,
    CountryCode = 0x23,
    RouteHold = 0x24,
    IgnoreCalls = 0x26,
    AnnounceCalls = 0x27,
    DialMode = 0x28,
    Connected = 0x2A,
    FollowProgress = 0x2B,
    DidMode = 0x2D,
    AnswerSetup = 0x31,
    RouteSignal = 0x36,
    Dial = 0x37,
    Acknowledge = 0x38,
    BlockRead = 0x3C,
    BlockWritten = 0x3E,
    Close = 0x3F,
    Resolution = 0x41,
    ModemRate = 0x44,
    LocalId = 0x45,
    Transmit = 0x50,
    PageEnd = 0x53,
    Receive = 0x54,
    AnswerCall = 0x56,
    PageBegin = 0x57,
    Download = 0x61,
};

enum class EventCode : uint8_t {
    None = 0,
    ResetDone = 3,
    BoardInfo = 4,
    PcmResult = 5,
    DownloadDone = 6,
    DialResult = 10,
    DtmfDigit = 11,
    IncomingCall = 12,
    CallEnded = 14,
    RouteStepDone = 15,
    Ready = 16,
    BlockAccepted = 17,
    BlockReady = 18,
    BlockTaken = 19,
    Connected = 26,
    CallProgress = 27,
    RemoteId = 33,
    PageConfirmed = 35,
    PageEnded = 42,
};

struct Event {
    EventCode code = EventCode::None;
    uint8_t parameter = 0;

    uint16_t word() const { return MakeWord(parameter, static_cast<uint8_t>(code)); }
};
constexpr Event kNoEvent;

constexpr size_t kEventBlockSize = 128;

struct BoardIdentityBlock {
    std::array<uint8_t, 5> name{};
    uint8_t reserved5 = 0;
    uint8_t number = 0;
    std::array<uint8_t, 3> daaId{};
    uint8_t cpu = 0;
    std::array<uint8_t, 117> reserved11{};
};
static_assert(sizeof(BoardIdentityBlock) == kEventBlockSize);

struct BoardInfoBlock {
    uint8_t minorVersion : 2 = 0;
    uint8_t majorVersion : 6 = 0;
    uint8_t yearsSince90 : 4 = 0;
    uint8_t month : 4 = 0;
    uint8_t day = 0;
    uint8_t dis = 0;
    std::array<uint8_t, 20> identification{};
    uint8_t hardwareVersion = 0;
    Le<uint16_t> checksum;
    uint8_t reserved27 = 0;
    std::array<uint8_t, 3> firmwareVersion{};
    std::array<uint8_t, 3> daaId{};
    uint8_t enhancedOptions = 0;
    uint8_t speechCapabilities = 0;
    std::array<uint8_t, 92> reserved36{};
};
static_assert(sizeof(BoardInfoBlock) == kEventBlockSize);

struct RemoteIdBlock {
    static constexpr uint8_t kFineResolution = 0x40;

    uint8_t reserved0 = 0;
    uint8_t capabilities = 0;
    std::array<uint8_t, 2> reserved2{};
    FixedText<20> stationId;
    std::array<uint8_t, 104> reserved24{};
};
static_assert(sizeof(RemoteIdBlock) == kEventBlockSize);

struct CallInfoBlock {
    FixedText<15> didDigits;
    std::array<uint8_t, 113> reserved15{};
};
static_assert(sizeof(CallInfoBlock) == kEventBlockSize);

struct DownloadResultBlock {
    uint8_t reserved0 = 0;
    uint8_t status = 0;
    std::array<uint8_t, 2> reserved2{};
};

}  // namespace driver::brooktrout
