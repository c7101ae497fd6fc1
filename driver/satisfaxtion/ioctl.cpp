/*
 * Carries out commands by looking up each block's code in a table that holds one handler to issue
 * it and one to complete it. Most codes go to the board's FIFO and wait there for a response, bulk
 * data pass through a memory window that the board grants first, and the dial settings are merely
 * kept in the line until the dial uses them. The issuing and completing halves share the line's
 * state, so an exchange must be complete before the next one starts.
 */
#include "driver/satisfaxtion/ioctl.h"

#include <utility>

#include "driver/satisfaxtion/messages.h"

namespace driver::satisfaxtion {
namespace {

/// The board's answer to a request for a buffer.
struct Grant {
    Le<uint32_t> addressField;
    Le<uint16_t> count;
    uint8_t byteBelow = 0;  // The memory window opens only at even addresses.

    // Drops bit 0, which `isOdd` reports, and everything above bit 23: 0x01002345 becomes
    // 0x002344.
    uint32_t evenAddress() const { return addressField & 0xFFFFFE; }
    bool isOdd() const { return (addressField & 1) != 0; }
};

/// Asks for a buffer, points the memory window at it and keeps in `bulkCount` how much may be moved.
std::optional<Grant> OpenBuffer(Line& line, Code request, size_t wanted) {
    CommandBlock block = CommandBlock::WithWord(request, static_cast<uint16_t>(wanted));
    // A job that has failed moves no data. Its response is still read, or it would fail the line's restart.
    if (!WriteBoardCommand(line, block) || !WaitBoardResponse(line, block) || line.errorFlag) return std::nullopt;
    // The parameters of a response with another code are not a grant, and must not set the
    // window's address.
    if (block.code != request) {
        line.RecordFailure(CasErrorCode::BoardRefused);
        return std::nullopt;
    }
    const auto grant = RecordAt<Grant>(block.parameters());
    // The board may grant more or less than was asked. With 1024 wanted and 600 granted, 600 bytes
    // move; with 100 wanted, 100 do, so that `first` stays within the caller's span.
    line.bulkCount = static_cast<uint16_t>(std::min<size_t>(grant.count, wanted));
    line.ports.SetAddress(grant.evenAddress());
    return grant;
}

bool PutBoardData(Line& line, CommandBlock& block) {
    const std::optional<Grant> grant = OpenBuffer(line, Code::TransmitBuffer, block.source.size());
    if (!grant) return false;
    // For an odd start the window opens one byte early. Putting back the byte that is there
    // already keeps it intact and brings the data to their proper address.
    if (grant->isOdd()) line.ports.Write(Port::Data, grant->byteBelow);
    line.ports.WriteBlock(Port::Data, block.source.first(line.bulkCount));
    line.ports.Write(Port::EndOfTransfer, 0);
    return true;
}

bool GetBoardData(Line& line, CommandBlock& block) {
    const std::optional<Grant> grant = OpenBuffer(line, Code::ReceiveBuffer, block.target.size());
    if (!grant) return false;
    // Skips the byte below an odd start, which would otherwise become the first byte of the data.
    if (grant->isOdd()) line.ports.Read(Port::Data);
    line.ports.ReadBlock(Port::Data, block.target.first(line.bulkCount));
    line.ports.WriteBack(Port::EndOfTransfer);
    return true;
}

/// Both bulk transfers complete by giving the count that they moved.
bool StoreBulkCount(Line& line, CommandBlock& block) {
    // Takes the place of a response: the unchanged code passes the check in `IntelIoctlWriteRead`,
    // and `MoveData` finds the count in word 0.
    block = CommandBlock::WithWord(block.code, line.bulkCount);
    return true;
}
bool PutBoardDataDone(Line& line, CommandBlock& block) { return StoreBulkCount(line, block); }
bool GetBoardDataDone(Line& line, CommandBlock& block) { return StoreBulkCount(line, block); }

bool StoreDialMode(Line& line, CommandBlock& block) {
    line.dialMode = RecordAt<DialMode>(block.parameters());
    return true;
}

bool StoreDialString(Line& line, CommandBlock& block) {
    line.dialString = TextUpToNul(block.parameters());
    return true;
}

bool DialPhoneNum(Line& line, CommandBlock& block) {
    // Both parts come from earlier `KeepDialMode` and `KeepDialString` commands, so these must
    // precede the dial. Parameters in the dial block itself are ignored.
    const std::string text = static_cast<char>(line.dialMode) + line.dialString;
    line.driver.log.Line(line, "DialPhoneNum ", text);
    block = CommandBlock(Code::Dial, TextBytes(text + '\0'));
    return WriteBoardCommand(line, block);
}

bool RejectCommand(Line& line, CommandBlock& /*block*/) {
    return line.RecordFailure(CasErrorCode::UnknownBoardCommand);
}

bool IgnoreCommand(Line& /*line*/, CommandBlock& /*block*/) { return true; }

using Handler = bool (*)(Line& line, CommandBlock& block);

struct Handlers {
    Handler issue = RejectCommand;
    Handler complete = RejectCommand;
};

constexpr auto kHandlers = [] {
    // Covers codes 0 to 67. A code that neither a range nor a row of its own fills keeps
    // `RejectCommand` for both steps.
    std::array<Handlers, 68> table{};
    constexpr std::array<std::pair<int, int>, 5> kBoardCodes{{{1, 2}, {10, 12}, {14, 49}, {51, 51}, {64, 67}}};
    for (const auto& [first, last] : kBoardCodes) {
        for (int code = first; code <= last; ++code) table[code] = {WriteBoardCommand, WaitBoardResponse};
    }
    const auto row = [&](Code code) -> Handlers& { return table[static_cast<size_t>(code)]; };
    // With no response to wait for, a dial has to go through `IoctlWrite`. In
    // `IntelIoctlWriteRead` it would be sent and then fail on completion.
    row(Code::Dial) = {DialPhoneNum, RejectCommand};
    row(Code::WriteData) = {PutBoardData, PutBoardDataDone};
    row(Code::ReadData) = {GetBoardData, GetBoardDataDone};
    row(Code::KeepDialMode) = {StoreDialMode, RejectCommand};
    row(Code::KeptMessage) = {IgnoreCommand, IgnoreCommand};
    row(Code::KeepDialString) = {StoreDialString, RejectCommand};
    return table;
}();

// A negative code turns into a huge index, for which `at` throws instead of reading outside the
// table.
const Handlers& HandlersOf(const CommandBlock& block) { return kHandlers.at(static_cast<size_t>(block.code)); }
bool IssueCommandBlock(Line& line, CommandBlock& block) { return HandlersOf(block).issue(line, block); }
bool CompleteCommandBlock(Line& line, CommandBlock& block) { return HandlersOf(block).complete(line, block); }

/// Whether the exchange stands in spite of the unsolicited message that came with it.
bool TolerateUnsolicited(Line& line) {
    const CommandBlock& message = line.unsolicited;
    line.driver.log.Line(line, "IntelIoctlWriteRead ", HexWord(static_cast<uint16_t>(message.code)), " ",
                         HexWord(message.Word(0)));
    // A job that polls expects the board to report a call, so that message does not spoil the
    // exchange.
    const bool awaitedCall = message.code == Code::IncomingCall && line.header.eventType == EventType::PolledSend;
    return awaitedCall || message.code == Code::Notification || FailOnUnsolicited(line);
}

std::optional<size_t> MoveData(Line& line, CommandBlock& block) {
    return IntelIoctlWriteRead(line, block) ? std::optional<size_t>(block.Word(0)) : std::nullopt;
}

}  // namespace

bool IntelIoctlWriteRead(Line& line, CommandBlock& block) {
    // Saved first, because completing the command overwrites `block` with the response.
    const Code code = block.code;
    if (!IssueCommandBlock(line, block) || !CompleteCommandBlock(line, block)) return false;
    // Clears only the flag. The message stays in `unsolicited`, where `KeepingIncomingCall` can
    // still find a call that came in during the exchange.
    if (std::exchange(line.unsolicitedPending, false) && !TolerateUnsolicited(line)) return false;
    return block.code == code || line.RecordFailure(CasErrorCode::BoardRefused);
}

// Takes a copy, since a handler may rewrite its block, as the one for the dial does.
bool IoctlWrite(Line& line, CommandBlock block) { return IssueCommandBlock(line, block); }

std::optional<CommandBlock> Ask(Line& line, CommandBlock block) {
    return IntelIoctlWriteRead(line, block) ? std::optional(block) : std::nullopt;
}

bool Tell(Line& line, std::initializer_list<CommandBlock> blocks) {
    return std::all_of(blocks.begin(), blocks.end(),
                       [&](const CommandBlock& block) { return IoctlWrite(line, block); });
}

std::optional<size_t> WriteData(Line& line, ByteView data) {
    CommandBlock block(Code::WriteData);
    block.source = data;
    return MoveData(line, block);
}

std::optional<size_t> ReadData(Line& line, ByteSpan buffer) {
    CommandBlock block(Code::ReadData);
    block.target = buffer;
    return MoveData(line, block);
}

}  // namespace driver::satisfaxtion
