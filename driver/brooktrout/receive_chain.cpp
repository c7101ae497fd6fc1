// Moves the data of a call from the board into the ring, with a marker after each page.

#include <utility>

#include "driver/brooktrout/block_transfer.h"
#include "driver/brooktrout/board_state.h"
#include "driver/brooktrout/dma.h"

namespace driver::brooktrout {
namespace {

BoardState ReceiveDmaStart, ReceiveBlockRead, ReceiveBlockWait;

/// The data of a page may end with a block that holds only some of its pieces.
void CommitPieces(BoardBufferRing& ring) {
    if (ring.producer().blockOffset != 0) ring.CommitData(ring.producer().blockOffset);
}

Answer ReceiveBlockStart(Line& line, Event) {
    if (line.ring.full()) return Answer::Stop;
    line.ring.producer().blockMarker = false;
    return MoveTo(line, line.programmedIo ? ReceiveBlockRead : ReceiveDmaStart);
}

Answer ReceiveDmaStart(Line& line, Event) {
    if (!AcquireDma(line)) return Answer::Stop;
    ProgramDma(line, DmaDirection::FromBoard, line.ring.producer());
    return MoveTo(line, ReceiveBlockRead);
}

Answer ReceiveBlockRead(Line& line, Event) {
    if (IsBusy(line)) return Answer::Stop;
    if (line.programmedIo) {
        line.cpu.ReadPortBlock(line.dataPort(), NextPiece(line, line.ring.producer()));
        if (CountPiece(line, line.ring.producer())) line.ring.CommitRingBlock();
    }
    WriteCommand(line, Command::BlockRead, 0);
    return MoveTo(line, ReceiveBlockWait);
}

Answer ReceiveBlockWait(Line& line, Event event) {
    if (event.code != EventCode::BlockTaken) return Answer::Stop;
    if (!line.programmedIo) {
        ReleaseDma(line);
        line.ring.CommitRingBlock();
    }
    return MoveTo(line, ReceiveIdle);
}

Answer ReceivePageEnd(Line& line, Event event) {
    // The board cannot know that the ring is full. It goes on to the next page or to the end of the call.
    if (event.code == EventCode::BlockReady || event.code == EventCode::CallEnded) line.deferredEvent = event;
    if (line.ring.full()) return Answer::Stop;
    line.ring.CommitMarker(true);
    line.boardStateHandler = ReceiveIdle;
    return ReceiveIdle(line, std::exchange(line.deferredEvent, kNoEvent));
}

}  // namespace

Answer ReceiveIdle(Line& line, Event event) {
    switch (event.code) {
        case EventCode::BlockReady: return MoveTo(line, ReceiveBlockStart);
        case EventCode::PageEnded:
            line.CountPageReceived();
            CommitPieces(line.ring);
            return MoveTo(line, ReceivePageEnd);
        case EventCode::CallEnded: CommitPieces(line.ring); return MoveTo(line, BoardIdleState, Answer::Stop);
        default: return Answer::Stop;
    }
}

}  // namespace driver::brooktrout
