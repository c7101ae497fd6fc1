#pragma once

#include "driver/brooktrout/line.h"

/// How ring blocks cross to and from the board: by DMA, or through the data port, whole or in pieces.
namespace driver::brooktrout {

Answer IssueTransferMode(Line& line, BoardStateHandler next);
Answer IssueBlockSize(Line& line, BoardStateHandler next);

/// The part of the block that crosses next.
ByteSpan NextPiece(const Line& line, const RingBlock& block);
/// Counts that part as moved. True when it was the block's last.
[[nodiscard]] bool CountPiece(const Line& line, RingBlock& block);

/// Gives the board the next piece of the ring's oldest block, once the DMA channel is free if it takes one.
Answer WritePiece(Line& line, BoardStateHandler next);
/// When the board has accepted that piece, frees what it took.
Answer AwaitAccepted(Line& line, Event event, BoardStateHandler next);

}  // namespace driver::brooktrout
