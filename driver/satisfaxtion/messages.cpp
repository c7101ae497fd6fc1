/*
 * Moves blocks through the board's FIFO and sorts what arrives by the sign of its code: a response
 * goes to whoever waits for it, an unsolicited message into the line. The line holds one such
 * message, marked as pending until an exchange or `TakeUnsolicited` consumes it. Before a command
 * is written, the waiting messages are read, so that an old response cannot pass for the new one.
 */
#include "driver/satisfaxtion/messages.h"

#include <utility>

namespace driver::satisfaxtion {
namespace {

// A board that has dropped off the bus reads as an endless row of messages.
constexpr int kMaxMessagesInARow = 16;

void UnsolicitedMessageHook(Line& /*line*/) {}

/// A response that nobody waited for means that host and board are out of step, unless a notification explains it.
bool ExcuseStrayResponse(Line& line) {
    if (!std::exchange(line.unsolicitedPending, false)) return line.RecordFailure(CasErrorCode::BoardRefused);
    return line.unsolicited.code == Code::Notification || FailOnUnsolicited(line);
}

}  // namespace

CommandBlock ReadMessage(Line& line) {
    BlockHeader header;
    line.ports.ReadBlock(Port::Fifo, WritableBytesOf(header));
    // A length shorter than the header counts as no parameters; without the `max` the subtraction
    // would wrap to a huge size.
    const size_t size = std::max<size_t>(header.length, sizeof header) - sizeof header;
    CommandBlock message(header.code);
    line.ports.ReadBlock(Port::Fifo, message.Resize(size));
    // Reads off what the block cannot hold, or the next message would begin in the middle of this
    // one.
    for (size_t excess = size - message.parameters().size(); excess > 0; --excess) line.ports.Read(Port::Fifo);
    line.ports.Read(Port::Doorbell);
    return message;
}

bool ReadBoardResponse(Line& line, CommandBlock& response) {
    // Giving up after a full row returns false, so `PollBoard` gets to look at its deadline.
    for (int count = 0; count < kMaxMessagesInARow && line.ports.HasMessage(); ++count) {
        const CommandBlock message = ReadMessage(line);
        if (message.code >= Code{}) {
            response = message;
            return true;
        }
        // A notification must not displace a pending call or error. Any other message replaces the
        // one that is kept.
        if (line.unsolicitedPending && message.code == Code::Notification) continue;
        line.unsolicited = message;
        line.unsolicitedPending = true;
    }
    return false;
}

bool DropBoardResponse(Line& line) {
    CommandBlock stray;
    return ReadBoardResponse(line, stray);
}

bool WaitBoardResponse(Line& line, CommandBlock& response) {
    return PollBoard(line, kBoardTicks, [&] { return ReadBoardResponse(line, response); }) ||
           line.RecordFailure(CasErrorCode::TimeOut);
}

bool WriteBoardCommand(Line& line, CommandBlock& block) {
    if (DropBoardResponse(line) && !ExcuseStrayResponse(line)) return false;
    // Tested after the FIFO has been read, which may just have brought the call in.
    if (line.keepsIncomingCall && line.unsolicited.code == Code::IncomingCall) {
        return line.RecordFailure(CasErrorCode::BoardRefused);
    }
    if (!PollBoard(line, kBoardTicks, [&] { return line.ports.TakesCommand(); })) {
        return line.RecordFailure(CasErrorCode::TimeOut);
    }
    line.lastCommand = block.code;
    const BlockHeader header{static_cast<uint16_t>(sizeof(BlockHeader) + block.parameters().size()), block.code};
    line.ports.WriteBlock(Port::Fifo, BytesOf(header));
    line.ports.WriteBlock(Port::Fifo, block.parameters());
    // Comes last, when the whole block is in the FIFO.
    line.ports.Write(Port::Doorbell, static_cast<uint8_t>(block.code));
    return true;
}

bool TakeUnsolicited(Line& line, Code kind) {
    // Consumes the message even if it is of another kind. The default kind, 0, matches none, as
    // kept messages have negative codes.
    if (!std::exchange(line.unsolicitedPending, false)) return false;
    UnsolicitedMessageHook(line);
    return line.unsolicited.code == kind;
}

bool FailOnUnsolicited(Line& line) {
    const CommandBlock& message = line.unsolicited;
    return line.RecordFailure(message.code == Code::BoardError ? BoardFailure(LowByte(message.Word(0)))
                                                               : CasErrorCode::BoardRefused);
}

}  // namespace driver::satisfaxtion
