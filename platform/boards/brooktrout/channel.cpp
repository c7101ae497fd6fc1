#include "platform/boards/brooktrout/channel.h"

#include <algorithm>
#include <utility>

#include "platform/boards/brooktrout/activities.h"

namespace boards::brooktrout {
namespace {

using namespace std::chrono_literals;
using formats::Bytes;

constexpr pc::Time kResetTime = 20ms;
constexpr uint8_t kStartOfFirmware = 2;
constexpr size_t kBlockSizeUnit = 128;
constexpr size_t kMostDidDigits = 15;
constexpr int kBitsPerSecondByRate[] = {2400, 4800, 7200, 9600, 12000, 14400};

Bytes EventBlock(std::string_view start) {
    Bytes block(start.begin(), start.end());
    block.resize(kEventBlockSize);
    return block;
}

Bytes IdentityBlock(uint8_t cpu) {
    Bytes block = EventBlock("TR114");
    const uint8_t numberDaaAndCpu[] = {4, 0x0A, 0x1B, 0x2C, cpu};
    std::copy(std::begin(numberDaaAndCpu), std::end(numberDaaAndCpu), &block[6]);
    return block;
}

Bytes InfoBlock() {
    // Version 3.1 of 17 November 1994, and its DIS byte.
    Bytes block = {3 << 2 | 1, 11 << 4 | 4, 17, 0xCE};
    formats::Append(block, formats::TextBytes("Stand-in fax channel"));
    // A DID model, its checksum, a spare byte, firmware 1.2.3, the DAA id, its options and its speech capabilities.
    formats::Append(block, Bytes{5, 0xEF, 0xBE, 0, 1, 2, 3, 0x0A, 0x1B, 0x2C, 0x40, 0x00});
    block.resize(kEventBlockSize);
    return block;
}

bool IsDialString(const Command& command) {
    const Bytes& text = command.block;
    return text.size() >= 2 && text.size() == command.parameter && (text[0] == 'W' || text[0] == ',') &&
           formats::TextUpToNul(text).size() == text.size() - 1;
}

}  // namespace

Channel::Channel(pc::Pc& machine, Exchange& exchange, const Fitting& fitting)
    : parts_(machine, exchange, fitting, *this, [this](const Command& command) { return Interpret(command); }),
      running_(!fitting.loadable) {}

void Channel::Hold() {
    Stop();
    parts_.port.Reboot();
    running_ = parts_.hasFirmware = false;
}

void Channel::Boot() {
    running_ = true;
    ReportReset();
}

void Channel::Stop() {
    // A caller who is only ringing goes on ringing, and is announced again when the channel is armed.
    if (!parts_.telephone.ringing()) parts_.telephone.HangUp();
    activity_.reset();
    parts_.port.Clear();
    parts_.settings = {};
    downloadSettings_.reset();
    prepared_ = false;
    nextSetting_.reset();
    armed_ = false;
    announcedDigits_.reset();
}

void Channel::ReportReset() {
    const Bytes identity = parts_.fitting.loadable ? IdentityBlock(parts_.verdicts.cpu) : Bytes();
    parts_.port.Post({.code = Event::ResetDone, .block = identity}, kResetTime);
    resetUnread_ = true;
}

bool Channel::Interpret(const Command& command) {
    if (!running_) return false;
    if (command.code == Command::Reset) {
        Stop();
        ReportReset();
        nextSetting_ = 0;
        return parts_.hasFirmware;
    }
    // After a reset it takes nothing but another before the host has read that the reset is done.
    if (resetUnread_) {
        if (!parts_.port.ReadSinceAsked(Event::ResetDone)) return false;
        resetUnread_ = false;
    }
    if (activity_) return activity_->OnCommand(command);
    if (!parts_.hasFirmware) return PrepareDownload(command);
    if (command == Command{Command::GetInfo}) {
        parts_.port.Post(
            {Event::Info, parts_.fitting.loadable ? std::optional<uint8_t>(1) : std::nullopt, InfoBlock()});
        return true;
    }
    if (command == Command{Command::Arm} || command == Command{Command::Disarm}) {
        armed_ = command.code == Command::Arm && IsConfigured();
        return IsConfigured();
    }
    return StartActivity(command) || Configure(command);
}

// Without its firmware a channel takes only how blocks are to move, then 11h, and then the start of the download.
bool Channel::PrepareDownload(const Command& command) {
    if (std::exchange(prepared_, false)) {
        if (command != Command{Command::Download, kStartOfFirmware}) return false;
        activity_ = StartDownload(parts_);
        return true;
    }
    switch (command.code) {
        case Command::TransferMode:
        case Command::BlockSize: {
            const bool taken = Apply(command);
            downloadSettings_[command.code == Command::BlockSize ? 1 : 0] = taken;
            return taken;
        }
        case Command::Pause:
            prepared_ = command == Command{Command::Pause} && downloadSettings_.all();
            return prepared_;
        default: return false;
    }
}

bool Channel::StartActivity(const Command& command) {
    if (command.code == Command::Dial && IsDialString(command) && IsConfigured()) {
        activity_ = StartOutgoingCall(parts_, std::string(formats::TextUpToNul(command.block)));
    } else if (command == Command{Command::TakeCall} && announcedDigits_ && !armed_) {
        activity_ = StartIncomingCall(parts_, *announcedDigits_);
    }
    return activity_ != nullptr;
}

// The settings come in their order after a reset, each once.
bool Channel::Configure(const Command& command) {
    const std::vector<Setting>& settings = parts_.fitting.configuration;
    if (!nextSetting_ || *nextSetting_ == settings.size()) return false;
    const Setting& setting = settings[*nextSetting_];
    if (command.code != setting.code || command.block != setting.block ||
        command.parameter != setting.parameter.value_or(command.parameter))
        return false;
    ++*nextSetting_;
    return Apply(command);
}

bool Channel::Apply(const Command& command) {
    Settings& settings = parts_.settings;
    const uint8_t value = command.parameter;
    switch (command.code) {
        case Command::TransferMode: settings.dma = value != 0; return value <= 1;
        case Command::BlockSize: settings.blockSize = value * kBlockSizeUnit; return value == 1 || value == 4;
        case Command::Rings: settings.rings = value; return true;
        case Command::DialMode: return value <= 1;
        case Command::LocalId: settings.stationId.assign(command.block.rbegin(), command.block.rend()); return true;
        case Command::Pcm: parts_.port.Post({Event::PcmResult, parts_.verdicts.pcmResult}, kResetTime); return true;
        case Command::Rate:
            if (value >= std::size(kBitsPerSecondByRate)) return false;
            settings.bitsPerSecond = kBitsPerSecondByRate[value];
            return true;
        default: return true;
    }
}

bool Channel::IsConfigured() const { return parts_.hasFirmware && nextSetting_ == parts_.fitting.configuration.size(); }

void Channel::OnRing(int ring, const std::string& didDigits) {
    if (!armed_ || activity_ || ring < parts_.settings.rings) return;
    announcedDigits_ = didDigits;
    if (parts_.fitting.digitsAsTones) return parts_.port.Post({Event::Ring, 1});
    parts_.port.Post({Event::Ring, 0, EventBlock(didDigits.substr(0, kMostDidDigits))});
}

void Channel::OnCallOutcome(CallOutcome outcome) {
    if (activity_) activity_->OnCallOutcome(outcome);
}

void Channel::OnFrame(const Frame& frame) {
    if (activity_) activity_->OnFrame(frame);
}

void Channel::OnSent() {
    if (activity_) activity_->OnSent();
}

void Channel::OnHangUp() {
    if (activity_) activity_->OnHangUp();
}

}  // namespace boards::brooktrout
