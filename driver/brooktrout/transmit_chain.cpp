// Sends the ring's blocks page by page. It has no way to fail: the feed states end a call that makes no progress.

#include "driver/brooktrout/block_transfer.h"
#include "driver/brooktrout/board_state.h"

namespace driver::brooktrout {
namespace {

BoardState TransmitStart, PageAwaitReady, PageBegin, PageBeginAttentionEnd, PageBeginEnd, TransmitNextBlock,
    TransmitWriteBlock, TransmitAttentionEnd, TransmitBlockWritten, TransmitAwaitAccepted, TransmitAwaitReady,
    SendPageEnd, PageClose, PageAwaitConfirm, PageCloseAgain, DocumentAwaitHangup, DocumentCloseAgain;

uint8_t ResolutionCode(const Line& line) { return line.header.transferType == TransferType::Fine ? 1 : 0; }

Answer SetResolution(Line& line, Event) {
    return Issue(line, Command::Resolution, ResolutionCode(line), TransmitStart);
}

Answer TransmitStart(Line& line, Event) {
    line.readySeen = false;
    return Issue(line, Command::Transmit, 1, PageAwaitReady);
}

Answer PageAwaitReady(Line& line, Event) { return AwaitReady(line, PageBegin); }

Answer PageBegin(Line& line, Event) {
    const uint8_t block[] = {0x03, ResolutionCode(line)};
    const Answer answer = IssueBlock(line, Command::PageBegin, block, PageBeginEnd, PageBeginAttentionEnd);
    return line.boardStateHandler == PageBeginAttentionEnd ? Answer::Stop : answer;
}
Answer PageBeginAttentionEnd(Line& line, Event) { return EndAttention(line, PageBegin); }
Answer PageBeginEnd(Line& line, Event) { return Issue(line, Command::Resume, 0, TransmitNextBlock); }

Answer TransmitNextBlock(Line& line, Event) {
    if (line.ring.empty()) return Answer::Stop;
    return MoveTo(line, line.ring.consumer().blockMarker ? SendPageEnd : TransmitWriteBlock);
}

Answer TransmitWriteBlock(Line& line, Event) {
    if (line.programmedIo) {
        if (IsBusy(line)) return Answer::Stop;
        if (AsksForAttention(line)) return BeginAttention(line, TransmitAttentionEnd);
    }
    return WritePiece(line, TransmitBlockWritten);
}
Answer TransmitAttentionEnd(Line& line, Event) { return EndAttention(line, TransmitWriteBlock); }
Answer TransmitBlockWritten(Line& line, Event) { return Issue(line, Command::BlockWritten, 0, TransmitAwaitAccepted); }
Answer TransmitAwaitAccepted(Line& line, Event event) { return AwaitAccepted(line, event, TransmitAwaitReady); }
Answer TransmitAwaitReady(Line& line, Event) { return AwaitReady(line, TransmitNextBlock); }

Answer SendPageEnd(Line& line, Event) {
    const Answer answer = Issue(line, Command::PageEnd, line.ring.consumer().morePages ? 1 : 0, PageClose);
    if (answer == Answer::GoOn) line.CountPageSent();
    return answer;
}
Answer PageClose(Line& line, Event) { return Issue(line, Command::Close, 0, PageAwaitConfirm); }

Answer PageAwaitConfirm(Line& line, Event event) {
    if (event.code != EventCode::PageConfirmed) return AwaitReady(line, PageCloseAgain);
    const bool morePages = line.ring.consumer().morePages;
    line.ring.ReleaseRingBlock();
    return MoveTo(line, morePages ? PageAwaitReady : DocumentAwaitHangup);
}
Answer PageCloseAgain(Line& line, Event event) { return PageClose(line, event); }

Answer DocumentAwaitHangup(Line& line, Event event) {
    if (event.code == EventCode::CallEnded) return MoveTo(line, BoardIdleState, Answer::Stop);
    return Await(line, event, EventCode::Ready, DocumentCloseAgain);
}
Answer DocumentCloseAgain(Line& line, Event) { return Issue(line, Command::Close, 0, DocumentAwaitHangup); }

}  // namespace

Answer ConnectedStart(Line& line, Event) { return Issue(line, Command::Connected, 0, SetResolution); }

}  // namespace driver::brooktrout
