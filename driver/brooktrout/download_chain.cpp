// Streams the firmware from the ring to the board.

#include "driver/brooktrout/block_transfer.h"
#include "driver/brooktrout/board_state.h"

namespace driver::brooktrout {
namespace {

// Both ends of the download use the same command, and the parameter tells them apart.
constexpr uint8_t kDownloadBegins = 2;
constexpr uint8_t kDownloadEnds = 0x80;

BoardState DownloadPrepare, DownloadBegin, DownloadAwaitReady, DownloadNextBlock, DownloadWriteBlock,
    DownloadBlockWritten, DownloadAwaitAccepted, DownloadEnd, DownloadClose, DownloadAwaitDone;

Answer DownloadSetBlockSize(Line& line, Event) { return IssueBlockSize(line, DownloadPrepare); }
Answer DownloadPrepare(Line& line, Event) { return Issue(line, Command::Pause, 0, DownloadBegin); }

Answer DownloadBegin(Line& line, Event) {
    // Cleared before the command goes out, so that an old call for data is not taken for the
    // answer to it. Clearing it afterwards could lose a quick answer.
    line.readySeen = false;
    return Issue(line, Command::Download, kDownloadBegins, DownloadAwaitReady);
}

Answer DownloadAwaitReady(Line& line, Event) { return AwaitReady(line, DownloadNextBlock); }

Answer DownloadNextBlock(Line& line, Event) {
    // The ring may run dry while the firmware is still being supplied. The line waits here until a
    // block is committed.
    if (line.ring.empty()) return Answer::Stop;
    // A marker carries no data and ends the stream, so it must not reach DownloadWriteBlock.
    return MoveTo(line, line.ring.consumer().blockMarker ? DownloadEnd : DownloadWriteBlock);
}

Answer DownloadWriteBlock(Line& line, Event) { return WritePiece(line, DownloadBlockWritten); }
Answer DownloadBlockWritten(Line& line, Event) { return Issue(line, Command::BlockWritten, 0, DownloadAwaitAccepted); }
// Goes back to wait for the board's next call, so each piece needs a call of its own. A block sent
// in small pieces takes several rounds before it leaves the ring.
Answer DownloadAwaitAccepted(Line& line, Event event) { return AwaitAccepted(line, event, DownloadAwaitReady); }

Answer DownloadEnd(Line& line, Event) { return Issue(line, Command::Download, kDownloadEnds, DownloadClose); }
// Close follows the end command, and the line goes idle once DownloadDone arrives.
Answer DownloadClose(Line& line, Event) { return Issue(line, Command::Close, 0, DownloadAwaitDone); }
Answer DownloadAwaitDone(Line& line, Event event) {
    return Await(line, event, EventCode::DownloadDone, BoardIdleState);
}

}  // namespace

// Entry to the chain. Mode and block size are set before the download begins, since the pieces
// that follow are cut to that size.
Answer DownloadSetMode(Line& line, Event) { return IssueTransferMode(line, DownloadSetBlockSize); }

}  // namespace driver::brooktrout
