#pragma once

#include <cstdint>
#include <optional>

#include "formats/bytes.h"

/// The commands that a channel understands, and the events that it reports.
namespace boards::brooktrout {

struct Command {
    enum Code : uint8_t {
        Resume = 0x00,
        Reset = 0x01,
        Pause = 0x11,
        TransferMode = 0x14,
        GetInfo = 0x16,
        Rings = 0x1F,
        BlockSize = 0x20,
        Pcm = 0x22,
        ListenForTones = 0x24,
        Disarm = 0x26,
        Arm = 0x27,
        DialMode = 0x28,
        Connect = 0x2A,
        Progress = 0x2B,
        TakeCall = 0x31,
        Signal = 0x36,
        Dial = 0x37,
        Acknowledge = 0x38,
        BlockRead = 0x3C,
        BlockWritten = 0x3E,
        EndOfData = 0x3F,
        Resolution = 0x41,
        Rate = 0x44,
        LocalId = 0x45,
        Transmit = 0x50,
        PageEnd = 0x53,
        Receive = 0x54,
        Answer = 0x56,
        PageBegin = 0x57,
        Download = 0x61,
    };

    uint8_t code = 0;
    uint8_t parameter = 0;
    formats::Bytes block{};  ///< What was written to the data port before it.

    bool operator==(const Command&) const = default;
};

struct Event {
    enum Code : uint8_t {
        ResetDone = 3,
        Info = 4,
        PcmResult = 5,
        DownloadDone = 6,
        DialResult = 10,
        Tone = 11,
        Ring = 12,
        CallEnded = 14,
        SignalDone = 15,
        Ready = 16,
        BlockAccepted = 17,
        BlockReady = 18,
        BlockTaken = 19,
        Connected = 26,
        Progress = 27,
        RemoteId = 33,
        PageConfirmed = 35,
        PageEnded = 42,
    };

    uint8_t code = 0;
    std::optional<uint8_t> parameter{};
    formats::Bytes block{};  ///< The host must read all of it before it acknowledges.
};

constexpr size_t kEventBlockSize = 128;

}  // namespace boards::brooktrout
