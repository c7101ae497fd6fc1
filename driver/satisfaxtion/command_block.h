#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "driver/core/vocabulary.h"

namespace driver::satisfaxtion {

/// The code of a command and of its response or, when negative, the kind of a message that the board sends unasked.
enum class Code : int16_t {
    Notification = -7,
    IncomingCall = -3,
    BoardError = -2,

    StartSoftware = 1,
    LoaderVersion = 2,
    TransportVersion = 10,
    BeginConfiguration = 11,
    Dial = 13,
    CommaPause = 14,
    Option15 = 15,
    CallProgressDetection = 16,
    Option17 = 17,
    DialTimeout = 18,
    AnswerRings = 20,
    Resolution = 23,
    LocalStationId = 24,
    RemoteStationId = 25,
    CancelJob = 26,
    LineStatus = 27,
    ModemRates = 28,
    LineLengthCompensation = 29,
    Speaker = 32,
    TransmitBuffer = 33,
    ReceiveBuffer = 34,
    SendFileName = 35,
    ReceivedFileName = 36,
    SendFileSize = 37,
    ReceivedFileSize = 38,
    CallKind = 39,
    EndOfPage = 40,
    EndCall = 41,
    AnsweringSetUp = 51,
    Digits = 67,

    // The host carries these out itself.
    WriteData = 56,
    ReadData = 57,
    KeepDialMode = 58,
    KeptMessage = 59,
    KeepDialString = 62,
};

/// How every block begins in the FIFO.
struct BlockHeader {
    Le<uint16_t> length;  ///< Of the whole block.
    Le<Code> code;
};

/// A command, a response or an unsolicited message.
class CommandBlock {
public:
    static constexpr size_t kMaxParameters = 128 - sizeof(BlockHeader);

    explicit CommandBlock(Code blockCode = {}, ByteView parameters = {}) : code(blockCode) {
        std::copy_n(parameters.begin(), Resize(parameters.size()).size(), parameters_.begin());
    }
    static CommandBlock WithByte(Code code, uint8_t value) { return CommandBlock(code, BytesOf(value)); }
    static CommandBlock WithWord(Code code, uint16_t value) { return CommandBlock(code, BytesOf(Le(value))); }

    ByteView parameters() const { return std::span(parameters_).first(size_); }
    /// Parameters that the block does not have read as 0.
    uint16_t Word(size_t index) const { return RecordAt<Le<uint16_t>>(parameters(), 2 * index); }
    /// Makes room for that many bytes of parameters, or for as many as a block holds.
    ByteSpan Resize(size_t size) {
        size_ = std::min(size, kMaxParameters);
        return std::span(parameters_).first(size_);
    }

    Code code;
    ByteView source;  ///< What `Code::WriteData` writes.
    ByteSpan target;  ///< Where `Code::ReadData` reads to.

private:
    std::array<uint8_t, kMaxParameters> parameters_{};
    size_t size_ = 0;
};

}  // namespace driver::satisfaxtion
