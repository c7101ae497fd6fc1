/*
 * Moves ring blocks to the board one piece at a time. A state first calls WritePiece, which pushes
 * the piece through the data port or sets up DMA, and later AwaitAccepted, which gives up the
 * channel and frees the block once its last piece is counted. The offset kept in the block links
 * the two calls.
 */
#include "driver/brooktrout/block_transfer.h"

#include "driver/brooktrout/board_state.h"
#include "driver/brooktrout/dma.h"

namespace driver::brooktrout {
namespace {

constexpr size_t kSmallPiece = 128;

size_t PieceSize(const Line& line) {
    return line.programmedIo && !line.boards.family.wholeBlocks ? kSmallPiece : kBlockSize;
}

}  // namespace

Answer IssueTransferMode(Line& line, BoardStateHandler next) {
    return Issue(line, Command::TransferMode, line.programmedIo ? 0 : 1, next);
}

Answer IssueBlockSize(Line& line, BoardStateHandler next) {
    // The parameter counts units of 128 bytes, so a small piece is sent as 1.
    return Issue(line, Command::BlockSize, PieceSize(line) / kSmallPiece, next);
}

ByteSpan NextPiece(const Line& line, const RingBlock& block) {
    return block.data.subspan(block.blockOffset, PieceSize(line));
}

bool CountPiece(const Line& line, RingBlock& block) {
    block.blockOffset += PieceSize(line);
    // The test is for equality, so kBlockSize must be a multiple of the piece size, or the offset
    // would step past the end and the block would stay in the ring.
    return block.blockOffset == kBlockSize;
}

Answer WritePiece(Line& line, BoardStateHandler next) {
    if (line.programmedIo) {
        line.cpu.WritePortBlock(line.dataPort(), NextPiece(line, line.ring.consumer()));
    } else {
        // Stop leaves the handler as it is, so the same state asks for the channel again.
        if (!AcquireDma(line)) return Answer::Stop;
        ProgramDma(line, DmaDirection::ToBoard, line.ring.consumer());
    }
    return MoveTo(line, next);
}

Answer AwaitAccepted(Line& line, Event event, BoardStateHandler next) {
    if (event.code != EventCode::BlockAccepted) return Answer::Stop;
    ReleaseDma(line);
    if (CountPiece(line, line.ring.consumer())) line.ring.ReleaseRingBlock();
    return MoveTo(line, next);
}

}  // namespace driver::brooktrout
