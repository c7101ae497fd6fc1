#include "platform/pc/bios.h"

namespace pc {
namespace {

using namespace std::chrono_literals;
using formats::kSecondsPerDay;

constexpr Time kTickCountRead = 40us;
constexpr Time kDiskAccess = 150us;
constexpr uint16_t kUnsupportedFunction = 0x8600;

}  // namespace

Bios::Bios(Processor& cpu, bool microChannel) : cpu_(cpu), microChannel_(microChannel) {
    configuration_[kFeatureByteOffset] = microChannel ? kFeatureMicroChannel : 0;
    timer_ = [this](Registers&) { Tick(); };
    disk_ = [this](Registers& registers) {
        cpu_.SetInterruptsEnabled(true);
        cpu_.Spend(kDiskAccess);
        registers.carry = false;
    };
    system_ = [this](Registers& registers) { SystemService(registers); };
    timeOfDay_ = [this](Registers& registers) {
        const uint32_t ticks = ReadTickCount();
        registers.cx = static_cast<uint16_t>(ticks >> 16);
        registers.dx = static_cast<uint16_t>(ticks);
    };
    cpu_.SetVector(kTimerInterrupt, &timer_);
    cpu_.SetVector(kDiskInterrupt, &disk_);
    cpu_.SetVector(kSystemInterrupt, &system_);
    cpu_.SetVector(kTimeOfDayInterrupt, &timeOfDay_);
}

uint32_t Bios::ReadTickCount() {
    cpu_.Spend(kTickCountRead);
    return ticks_;
}

formats::DateTime Bios::Now() const {
    return formats::DateTime::FromSeconds(day_ * kSecondsPerDay + ticks_ * kSecondsPerDay / kTicksPerDay);
}

void Bios::SetNow(const formats::DateTime& now) {
    const int64_t seconds = now.ToSeconds();
    day_ = seconds / kSecondsPerDay;
    ticks_ = static_cast<uint32_t>((seconds % kSecondsPerDay * kTicksPerDay + kSecondsPerDay - 1) / kSecondsPerDay);
}

void Bios::Tick() {
    if (++ticks_ == kTicksPerDay) {
        ticks_ = 0;
        ++day_;
    }
    cpu_.WritePort(kMasterCommandPort, kEndOfInterrupt);
}

void Bios::SystemService(Registers& registers) {
    const bool wantsConfiguration = registers.ah() == formats::HighByte(kGetSystemConfiguration);
    const bool wantsMicroChannel = registers.ax == kReadErrorLog || registers.ax == kGetOptionSelectPort;
    if (wantsConfiguration) registers.buffer = configuration_;
    registers.carry = !wantsConfiguration && !(wantsMicroChannel && microChannel_);
    registers.ax = registers.carry ? kUnsupportedFunction : 0;
}

}  // namespace pc
