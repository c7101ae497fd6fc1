/*
 * Receives a fax into one DCX file and enters it into the receive and log queues. `TaskReceiveDcx`
 * creates that file and a .RCV marked as receiving, then hands the line to `TaskReceiveDcxPage`,
 * which takes data until none is ready and runs again after a poll interval. What must outlast a
 * run is kept in the line: `startPending` asks for a new page, `dcxPageIndex` tells whether there
 * is one, and `endOfJob` leads straight to the end of the call.
 */
#include "driver/core/driver.h"
#include "driver/core/tasks/completion.h"
#include "driver/core/tasks/event_files.h"
#include "driver/core/tasks/received_pages.h"
#include "driver/core/tasks/reception.h"
#include "driver/core/tasks/states.h"

namespace driver {
namespace {

// The numbers appear in TRANS.LST.
enum class StartFault { None, NoSlot, Create, WriteReceiveFile, WriteDcxHeader };

bool WriteEvent(dos::File file, const LineRecord& line) {
    return file && file.Write(line.header) && file.Write(line.fileRecord);
}

StartFault CreateFiles(LineRecord& line) {
    Driver& driver = line.driver;
    if (!BeginReception(line)) return StartFault::NoSlot;
    if (!CreateReceivedFile(line, driver.queue.Path(line.receiveSlot, kFaxExtension))) return StartFault::Create;
    if (!line.dataHandle.Write(DcxHeader{})) return StartFault::WriteDcxHeader;

    dos::File event =
        dos::File::Create(driver.dos.files, driver.queue.ControlPath(QueueType::Receive, line.receiveSlot));
    if (!event) return StartFault::Create;
    PrepareReceiveHeader(line, TransferType::Fine);
    if (line.header.completingLine == 0) line.header.completingLine = line.lineNumber;
    line.fileRecord.fileType = FileType::Dcx;
    return WriteEvent(std::move(event), line) ? StartFault::None : StartFault::WriteReceiveFile;
}

// Serves both fault enums, whose number goes into the log: `StartFault::Create` appears as
// abort=2. After `NoSlot` the slot is still 0, and `AbandonEvent` then deletes nothing.
void Abort(LineRecord& line, std::string_view state, auto fault) {
    const CasErrorCode code = AbandonEvent(line, {std::string(line.fileRecord.path.view())});
    line.driver.log.Line(line, state, " abort=", static_cast<int>(fault), " ", HexWord(StatusWord(code)));
    EndReception(line);
}

void DiscardEmptyEvent(LineRecord& line) {
    Driver& driver = line.driver;
    line.dataHandle.Close();
    driver.dos.files.Delete(line.fileRecord.path.view());
    driver.dos.files.Delete(driver.queue.ControlPath(QueueType::Receive, line.receiveSlot));
    // A polling task gets this as its status: the call's own error, or `NotFound` when the call
    // ended without one but brought no page.
    ReleaseReceiveSlot(line, IsError(line.header.status) ? line.header.status.value() : CasErrorCode::NotFound);
}

// Runs again after a failure, until it has written it all.
PageFault CompleteEvent(LineRecord& line) {
    Driver& driver = line.driver;
    // An open handle means that the last page header is still to be written. Once it is, the file
    // is closed, and a later run goes straight to the control files.
    if (line.dataHandle) {
        if (const PageFault fault = FinishPage(line); fault != PageFault::None) return fault;
        line.dataHandle.Close();
    }
    line.header.fileCount = 1;
    SealReceiveHeader(line);
    if (const PageFault fault = WriteFaxEvent(line); fault != PageFault::None) return fault;

    // Must be reached once per event, after both control files are written: it raises the queue
    // counters.
    EnterReceivedEvent(line);
    if (line.header.eventType == EventType::PolledReceive) {
        driver.log.Line(line, "TaskReceiveDcxPage deleting task ", line.receiveSlot);
    }
    return PageFault::None;
}

// A fault is kept from the caller while there is time to try again: `WriteEndAgainLater` has set
// `endOfJob`, so the next run of the state comes straight back here. When the time is up the fault
// goes out, and the event is aborted.
PageFault EndCall(LineRecord& line) {
    if (!HasReceivedPage(line)) {
        DiscardEmptyEvent(line);
    } else if (const PageFault fault = CompleteEvent(line); fault != PageFault::None) {
        // Every page is whole on disk, and the sender has been told so: they are not given up for a moment's trouble.
        return WriteEndAgainLater(line) ? PageFault::None : fault;
    }
    const auto entries = [&](QueueType queue) { return line.driver.queue.Counters(queue).entries; };
    line.driver.log.Line(line, "TaskReceiveDcxPage ", CallOutcomeText(line), " ", line.header.remoteStationId.view(),
                         " ", line.receiveSlot, ".", entries(QueueType::Task), ".", entries(QueueType::Log), ".",
                         entries(QueueType::Receive));
    // Comes after the log line, which prints `receiveSlot`: this sets it to 0.
    EndReception(line);
    return PageFault::None;
}

// Takes all that the back end has ready.
PageFault ReceivePages(LineRecord& line) {
    // Not `line.dataBuffer`, which holds the packed scanline being gathered across blocks.
    Block buffer;
    for (;;) {
        line.driver.clock.UpdateConnectTime(line);
        if (line.endOfJob) return EndCall(line);
        const auto [kind, count] = line.driver.hardware.ReceiveData(line, buffer);
        if (kind == Received::Kind::Nothing) {
            AwaitMoreData(line, TaskReceiveDcxPage);
            return PageFault::None;
        }
        line.timeoutSum = 0;
        if (kind == Received::Kind::CallEnded) return EndCall(line);
        // The page is opened by the next data, so two boundaries in a row, or one at the end of
        // the call, make no empty page.
        if (kind == Received::Kind::Boundary) line.startPending = true;
        if (kind != Received::Kind::PageData) continue;
        if (const PageFault fault = StorePageData(line, ByteView(buffer).first(count)); fault != PageFault::None) {
            return fault;
        }
    }
}

}  // namespace

PageFault WriteFaxEvent(LineRecord& line) {
    Driver& driver = line.driver;
    const std::string logPath = driver.queue.ControlPath(QueueType::Log, line.receiveSlot);
    if (!WriteEvent(dos::File::Create(driver.dos.files, logPath), line)) return PageFault::LogFile;
    return WriteReceiveEntry(line) ? PageFault::None : PageFault::ReceiveFile;
}

bool WriteReceiveEntry(LineRecord& line) {
    Driver& driver = line.driver;
    dos::File event = dos::File::Open(driver.dos.files, driver.queue.ControlPath(QueueType::Receive, line.receiveSlot),
                                      dos::OpenMode::ReadWriteDenyWrite);
    // The header last: until it is written, the event is still being received.
    const bool fax = line.header.transferType != TransferType::BinaryFile;
    // The records of received files are in the .RCV already, from `CompleteFile`. If a fax's
    // record cannot be written, the `&&` keeps the header back as well.
    return event && (!fax || event.WriteAt(line.header.RecordOffset(0), line.fileRecord)) &&
           event.WriteAt(0, line.header);
}

void TaskReceiveDcx(LineRecord& line) {
    line.driver.log.Line(line, "TaskReceiveDcx ");
    if (const StartFault fault = CreateFiles(line); fault != StartFault::None) {
        return Abort(line, "TaskReceiveDcx ", fault);
    }
    // To `HasReceivedPage` 1 means no page yet. The first data opens page 1 and moves this to 2.
    line.dcxPageIndex = 1;
    line.state = TaskReceiveDcxPage;
}

void TaskReceiveDcxPage(LineRecord& line) {
    if (const PageFault fault = ReceivePages(line); fault != PageFault::None) Abort(line, "TaskReceiveDcxPage ", fault);
}

}  // namespace driver
