#pragma once

#include <array>
#include <cstdint>

#include "formats/date_time.h"
#include "platform/pc/processor.h"

namespace pc {

constexpr uint8_t kTimerInterrupt = 0x08;
constexpr uint8_t kDiskInterrupt = 0x13;
constexpr uint8_t kSystemInterrupt = 0x15;
/// Gives the tick count in CX:DX.
constexpr uint8_t kTimeOfDayInterrupt = 0x1A;

/// Functions of the system interrupt, as AX. Only a Micro Channel machine has the first two.
constexpr uint16_t kReadErrorLog = 0x2100;
constexpr uint16_t kGetOptionSelectPort = 0xC400;
constexpr uint16_t kGetSystemConfiguration = 0xC000;
constexpr size_t kFeatureByteOffset = 5;
constexpr uint8_t kFeatureMicroChannel = 0x02;

/// The time of day, the disk service and the system services.
class Bios {
public:
    Bios(Processor& cpu, bool microChannel);
    Bios(const Bios&) = delete;
    Bios& operator=(const Bios&) = delete;

    /// The count at 0040:006C: ticks since midnight. Reading it takes a moment, so that loops on it end.
    uint32_t ReadTickCount();

    formats::DateTime Now() const;
    void SetNow(const formats::DateTime& now);

private:
    void Tick();
    void SystemService(Registers& registers);

    Processor& cpu_;
    bool microChannel_;
    uint32_t ticks_ = 0;
    int64_t day_ = 0;
    std::array<uint8_t, 10> configuration_{};
    InterruptHandler timer_, disk_, system_, timeOfDay_;
};

}  // namespace pc
