#pragma once

#include <array>
#include <cstdint>

#include "formats/bytes.h"
#include "formats/fixed_text.h"
#include "formats/little_endian.h"

namespace formats {

constexpr size_t kMaxLines = 8;
constexpr uint8_t kDefaultMultiplexId = 0xCB;
constexpr uint8_t kConfigVersionMajor = 1;
constexpr uint8_t kConfigVersionMinor = 13;

/// `ExternalDataBlock`, the answer of CAS function 0Eh: the start of the `ConfigImage`.
using ExternalDataBlock = std::array<uint8_t, 256>;

using StationId = FixedText<21>;

enum class DeviceType : uint8_t {
    None,
    Fujitsu,
    Hayes,
    Class2,
    Intel,
    Biscom,
    Gamma,
    Ccp,
    Canon,
    Class1,
    Ferrari,
    Brooktrout,
    Docit,
    Dce,
    Dialogic,
};

enum class DialMode : uint8_t { Tone = 'T', Pulse = 'P' };
enum class SpeakerMode : uint8_t { On, Connect, Off };

struct ConfigFlags {
    bool fillPage : 1 = false;
    bool noHeader : 1 = false;
    bool toFromHeader : 1 = false;
    bool longCommaDelay : 1 = false;
    bool logging : 1 = false;
    bool subAddress : 1 = false;
    bool reserved : 1 = false;
    bool dosClock : 1 = false;
};

/// How the `LineConfigBlock` of every device type begins.
struct LineConfigHead {
    uint8_t present = 0;  ///< 0: no such line. Some device types keep options in the high bits.
    uint8_t transmit = 0;
    uint8_t receive = 0;
};

struct BrooktroutLineConfig {
    LineConfigHead head;
    uint8_t modemRate = 0;
    StationId stationId;
    Le<uint16_t> ioAddress;
    uint8_t irq = 0;
    uint8_t dmaChannel = 0;
    uint8_t countryCode = 0;
    uint8_t route = 0;
    uint8_t didDigitCount = 0;
    uint8_t didStartCode = 0;
    uint8_t reserved = 0;
};
static_assert(sizeof(BrooktroutLineConfig) == 34);

struct IntelLineConfig {
    LineConfigHead head;
    Le<uint16_t> ioAddress;
    uint8_t modemRate = 0;
    StationId stationId;
};
static_assert(sizeof(IntelLineConfig) == 27);

/// The driver's configuration, as a .CFG file holds it.
struct ConfigImage {
    uint8_t versionMajor = 0;
    uint8_t versionMinor = 0;
    FixedText<126> queuePath;
    StationId csid;
    uint8_t multiplexId = 0;
    DialMode dialMode{};
    uint8_t reserved151 = 0;
    uint8_t retry = 0;  ///< The attempts that a task gets.
    FixedText<8> dialPrefix;
    uint8_t answerRings = 0;
    SpeakerMode speakerMode{};
    ConfigFlags flags;
    std::array<uint8_t, 2> reserved164{};
    uint8_t dateFormat = 0;
    uint8_t timeFormat = 0;
    DeviceType deviceType{};
    uint8_t deviceSubtype = 0;
    Le<uint16_t> dialTimeout;  ///< Seconds.
    Le<uint16_t> retryDelay;   ///< Seconds.
    Le<uint16_t> queueSize;
    std::array<uint8_t, 272> lineBlocks{};

    /// The blocks lie back to back, so their type gives the stride.
    template <Record LineConfigBlock>
    LineConfigBlock Line(size_t number) const {
        return RecordAt<LineConfigBlock>(lineBlocks, number * sizeof(LineConfigBlock));
    }
};
static_assert(sizeof(ConfigImage) == 448);

}  // namespace formats
