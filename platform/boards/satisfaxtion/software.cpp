/*
 * Carries out the host's commands on the modem. `Execute` checks a command against a table of
 * sizes, then hands it to `Answer` when it draws a response, to `Announce` when it names or sizes
 * a file, and to `Configure` otherwise. Page and file data take two steps: a buffer command is
 * answered with a grant in the shared memory, and `EndTransfer` settles it once the host has moved
 * the bytes. Since `Execute` first withdraws the last grant, no other command may come between the
 * two.
 */
#include "platform/boards/satisfaxtion/software.h"

#include <algorithm>
#include <bit>

namespace boards::satisfaxtion {
namespace {

using namespace std::string_view_literals;
using formats::Bytes;
using formats::Le;

enum Command : int16_t {
    kLoaderVersion = 2,
    kTransportVersion = 10,
    kBeginConfiguration = 11,
    kDial = 13,
    kCommaPause = 14,
    kOption15 = 15,
    kDetection = 16,
    kOption17 = 17,
    kDialTimeout = 18,
    kAnswerRings = 20,
    kResolution = 23,
    kLocalId = 24,
    kRemoteId = 25,
    kCancel = 26,
    kStatus = 27,
    kRates = 28,
    kLineLength = 29,
    kSpeaker = 32,
    kTransmitBuffer = 33,
    kReceiveBuffer = 34,
    kNameToSend = 35,
    kNameReceived = 36,
    kSizeToSend = 37,
    kSizeReceived = 38,
    kKindOfCall = 39,
    kEndOfPage = 40,
    kReset = 41,
    kAnsweringSetUp = 51,
    kDigits = 67,
};

constexpr size_t kMaxParameters = 124;
constexpr size_t kStationIdLength = 20;

struct Syntax {
    Command command;
    size_t fewestBytes;
    size_t mostBytes;
    bool drawsResponse;
};

// The sizes of strings include the NUL. `kDial` needs two bytes, because its first character is
// cut off and the NUL must follow.
constexpr auto kSyntax = std::to_array<Syntax>({
    {kStatus, 0, 0, true},
    {kTransmitBuffer, 2, 2, true},
    {kReceiveBuffer, 2, 2, true},
    {kEndOfPage, 0, 0, true},
    {kLoaderVersion, 0, 0, true},
    {kTransportVersion, 0, 0, true},
    {kRemoteId, 0, 0, true},
    {kNameReceived, 0, 0, true},
    {kSizeReceived, 0, 0, true},
    {kDigits, 0, 0, true},
    {kReset, 0, 0, false},
    {kCancel, 0, 0, false},
    {kBeginConfiguration, 0, 0, false},
    {kDial, 2, kMaxParameters, false},
    {kCommaPause, 1, 1, false},
    {kOption15, 1, 1, false},
    {kDetection, 1, 1, false},
    {kOption17, 1, 1, false},
    {kDialTimeout, 1, 1, false},
    {kAnswerRings, 1, 1, false},
    {kResolution, 1, 1, false},
    {kLocalId, 0, kStationIdLength + 1, false},
    {kRates, 1, 1, false},
    {kLineLength, 1, 1, false},
    {kSpeaker, 1, 1, false},
    {kNameToSend, 1, kMaxParameters, false},
    {kSizeToSend, 4, 4, false},
    {kKindOfCall, 2, 2, false},
    {kAnsweringSetUp, 11, 11, false},
});

// Buffers follow each other through this stretch of memory, so that about half of them begin at an odd address.
constexpr uint32_t kBufferArea = 0x70000;
// The wrap applies to where a buffer starts: one of 512 bytes at 0x77FFF runs on to 0x781FE.
constexpr uint32_t kBufferAreaSize = 0x8000;
constexpr size_t kLargestBuffer = 512;

struct GrantResponse {
    Le<uint32_t> address;
    Le<uint16_t> count;
    uint8_t byteBelow;
};

const Syntax& CheckSyntax(const Message& command) {
    const auto* syntax = std::ranges::find(kSyntax, command.code, &Syntax::command);
    Require(syntax != kSyntax.end(), "an unknown command");
    const size_t size = command.parameters.size();
    Require(size >= syntax->fewestBytes && size <= syntax->mostBytes, "a command with parameters of the wrong size");
    return *syntax;
}

std::string_view StringOf(const Message& command) {
    // A NUL before the last byte fails the test as much as a missing one, and so do empty
    // parameters.
    const std::string_view text = formats::TextUpToNul(command.parameters);
    Require(text.size() + 1 == command.parameters.size(), "a string that does not end with its NUL");
    return text;
}

uint32_t NumberOf(const Message& command) { return formats::RecordAt<Le<uint32_t>>(command.parameters); }

Bytes WithNul(std::string_view text) {
    text = text.substr(0, kMaxParameters - 1);
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

/// Station ids stand at the right of their field.
Bytes Padded(std::string_view id) {
    id = id.substr(0, kStationIdLength);
    Bytes bytes(kStationIdLength - id.size(), ' ');
    formats::Append(bytes, formats::TextBytes(id));
    return bytes;
}

int HighestRate(uint32_t mask) {
    constexpr int kRateStep = 2400;
    Require(mask != 0 && mask < 64, "a mask without a rate that the modem has");
    // Bit n stands for 2400 * (n + 1), and the highest bit set decides: the mask 0b1011 has a
    // width of 4 and gives 9600, the full mask 63 gives 14400.
    return kRateStep * static_cast<int>(std::bit_width(mask));
}

}  // namespace

std::optional<Bytes> Software::Execute(const Message& command, size_t largestGrant) {
    // Comes before the check, so that even a command that is rejected ends the grant.
    grant_.reset();
    if (CheckSyntax(command).drawsResponse) return Answer(command, largestGrant);
    if (command.code == kNameToSend || command.code == kSizeToSend) {
        Announce(command);
    } else {
        Configure(command);
    }
    // No value means no response; an empty one, as for `kEndOfPage`, is a response without
    // parameters.
    return std::nullopt;
}

void Software::Configure(const Message& command) {
    Modem::Settings& settings = modem_.settings;
    switch (command.code) {
        case kReset: modem_.Reset(); break;
        case kCancel: modem_.Cancel(); break;
        case kBeginConfiguration: modem_.job.configured = true; break;
        case kDial: modem_.Dial(StringOf(command).substr(1)); break;
        case kDialTimeout: settings.dialTimeout = command.parameters[0]; break;
        case kAnswerRings: settings.answerRings = command.parameters[0]; break;
        case kLocalId: settings.stationId = formats::AsText(command.parameters); break;
        case kRates: settings.bitsPerSecond = HighestRate(NumberOf(command)); break;
        // Zero selects fine. A page copies the setting when it opens, so a change during a page
        // waits for the next one.
        case kResolution: modem_.job.outgoing.fine = NumberOf(command) == 0; break;
        case kKindOfCall: modem_.job.outgoing.holdsFiles = NumberOf(command) != 0; break;
        default: break;  // The others concern the sound and the wires.
    }
}

void Software::Announce(const Message& command) {
    // After a cancel the host may go on announcing files; they are passed over without a fault.
    if (modem_.cancelled()) return;
    if (command.code == kNameToSend) return modem_.job.outgoing.NameFile(std::string(StringOf(command)));
    modem_.job.outgoing.BeginFile(NumberOf(command));
    modem_.OnHostProgress();
}

Bytes Software::Answer(const Message& command, size_t largestGrant) {
    switch (command.code) {
        // The `sv` literal keeps the NUL in its middle, so the response holds two strings.
        case kLoaderVersion: return WithNul("Loader\0V1.02"sv);
        case kTransportVersion: return WithNul("Transport\0V2.10"sv);
        case kStatus: return ParametersOf(modem_.ShowStatus());
        case kRemoteId: return Padded(modem_.job.remoteId);
        case kDigits: return WithNul(std::exchange(modem_.job.digits, {}));
        case kNameReceived: return WithNul(modem_.job.incoming.ReadFileStart().name);
        case kSizeReceived: return ParametersOf(Le(modem_.job.incoming.ReadFileStart().size));
        case kTransmitBuffer: return GrantBuffer(Direction::Send, NumberOf(command), largestGrant);
        case kReceiveBuffer: return GrantBuffer(Direction::Receive, NumberOf(command), largestGrant);
        case kEndOfPage:
            if (!modem_.cancelled()) modem_.EndPage();
            break;
        default: break;
    }
    return {};
}

Bytes Software::GrantBuffer(Direction direction, size_t wanted, size_t largestGrant) {
    Require(wanted <= kLargestBuffer, "a request for too large a buffer");
    Modem::Job& job = modem_.job;
    job.direction = direction;
    const size_t available = direction == Direction::Send ? job.outgoing.FreeBytes() : job.incoming.Unread().size();
    // A request for 512 bytes with 300 unread and a `largestGrant` of 400 yields 300 and counts as
    // cut short. The count may be 0, which is still a grant.
    const size_t count = std::min({wanted, available, largestGrant});
    const uint32_t address = kBufferArea + bytesMoved_ % kBufferAreaSize;
    const formats::ByteSpan memory = window_.memory();
    // The bytes stay unread until `EndTransfer`, so a grant that is withdrawn loses nothing.
    if (direction == Direction::Receive) std::ranges::copy(job.incoming.Unread().first(count), &memory[address]);
    grant_ = {direction, address, count, count < wanted, memory[address - 1]};
    return ParametersOf(GrantResponse{address, static_cast<uint16_t>(count), memory[address - 1]});
}

void Software::EndTransfer() {
    if (!grant_) throw ProtocolFault("the end of a transfer without a buffer");
    // Cleared before the checks, so that a grant is settled at most once, even when a check
    // throws.
    const Grant grant = *grant_;
    grant_.reset();
    // A transfer starts at an even address, so a buffer at an odd one takes in the byte below: 3
    // bytes at 0x70001 must be moved as 4 bytes from 0x70000, with the first unchanged.
    const uint32_t odd = grant.address & 1;
    const MemoryWindow::Transfer expected{grant.address - odd, static_cast<uint32_t>(grant.count + odd)};
    Require(window_.transfer() == expected, "a transfer that does not cover the buffer granted");
    Require(window_.memory()[grant.address - 1] == grant.byteBelow,
            "a transfer that changed the byte below its buffer");

    // The next buffer begins where this one ended, so an odd count switches between even and odd
    // addresses.
    bytesMoved_ += grant.count;
    if (grant.direction == Direction::Send) {
        modem_.job.outgoing.Write(window_.memory().subspan(grant.address, grant.count), grant.cutShort);
    } else {
        modem_.job.incoming.MarkRead(grant.count);
    }
    // An empty transfer is no progress, though `Write` has still been told whether it was cut
    // short.
    if (grant.count != 0) modem_.OnHostProgress();
}

}  // namespace boards::satisfaxtion
