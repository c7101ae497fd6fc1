/*
 * Supplies the steps from which the command chains are built. A step either does its work and
 * installs a further handler, or returns Stop with the handler unchanged, so that the same state
 * is tried again. Commands leave through WriteCommand, which keeps the line's sequence bit in
 * step.
 */
#include "driver/brooktrout/board_state.h"

#include <utility>

#include "driver/brooktrout/dma.h"

namespace driver::brooktrout {

void StopBoardState(Line& line) {
    // An interrupt between these steps could otherwise find the line idle but still holding its
    // DMA channel.
    const pc::InterruptsDisabled atOnce(line.cpu);
    line.boardStateHandler = BoardIdleState;
    line.answerTicks.reset();
    ReleaseDma(line);
}

void WriteCommand(Line& line, Command command, uint8_t parameter) {
    line.cpu.WritePort(line.parameterPort(), parameter);
    // The command follows its parameter. The sequence bit flips after each one, so two equal
    // commands in a row differ on the port.
    line.cpu.WritePort(line.commandPort(), static_cast<uint8_t>(command) ^ line.sequenceBit);
    line.sequenceBit ^= kSequenceBit;
}

Answer Issue(Line& line, Command command, uint8_t parameter, BoardStateHandler next) {
    if (IsBusy(line)) return Answer::Stop;
    WriteCommand(line, command, parameter);
    return MoveTo(line, next);
}

Answer IssueBlock(Line& line, Command command, ByteView block, BoardStateHandler next, BoardStateHandler attentionEnd) {
    if (IsBusy(line)) return Answer::Stop;
    if (AsksForAttention(line)) return BeginAttention(line, attentionEnd);
    line.cpu.WritePortBlock(line.dataPort(), block);
    // The length travels as a one-byte parameter, so a block may hold at most 255 bytes.
    WriteCommand(line, command, static_cast<uint8_t>(block.size()));
    return MoveTo(line, next);
}

Answer AwaitReady(Line& line, BoardStateHandler next) {
    // Taking the flag and clearing it together lets one call for data serve one step.
    return std::exchange(line.readySeen, false) ? MoveTo(line, next) : Answer::Stop;
}

Answer AwaitDeadline(Line& line, BoardStateHandler next) {
    return line.driver.clock.Reached(line.boardDeadline) ? MoveTo(line, next) : Answer::Stop;
}

}  // namespace driver::brooktrout
