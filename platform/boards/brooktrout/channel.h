#pragma once

#include <bitset>
#include <memory>
#include <optional>
#include <string>

#include "platform/boards/brooktrout/channel_parts.h"

namespace boards::brooktrout {

/// One fax line of a board. After each reset it must be configured, and then it serves one call.
class Channel final : private Station {
public:
    Channel(pc::Pc& machine, Exchange& exchange, const Fitting& fitting);

    /// Its board is held in reset: it hangs up and loses its firmware.
    void Hold();
    /// Its board starts.
    void Boot();

    HostPort& port() { return parts_.port; }
    const std::vector<std::string>& faults() const { return parts_.port.faults(); }
    Verdicts& verdicts() { return parts_.verdicts; }
    const formats::Bytes& firmware() const { return parts_.firmware; }
    bool inCall() const { return parts_.telephone.connected(); }

private:
    bool Interpret(const Command& command);
    bool PrepareDownload(const Command& command);
    bool StartActivity(const Command& command);
    bool Configure(const Command& command);
    bool Apply(const Command& command);
    bool IsConfigured() const;
    void Stop();
    void ReportReset();

    void OnRing(int ring, const std::string& didDigits) override;
    void OnCallOutcome(CallOutcome outcome) override;
    void OnFrame(const Frame& frame) override;
    void OnSent() override;
    void OnHangUp() override;

    ChannelParts parts_;
    bool running_;
    /// It has reported a reset that the host has not yet been seen to read.
    bool resetUnread_ = false;
    std::bitset<2> downloadSettings_;  // the transfer mode and the block size
    bool prepared_ = false;
    /// The next setting to be given. None until the channel has been reset.
    std::optional<size_t> nextSetting_;
    bool armed_ = false;
    std::optional<std::string> announcedDigits_;
    std::unique_ptr<Activity> activity_;
};

}  // namespace boards::brooktrout
