/*
 * Receives files over a call into numbered data files, and builds the .RCV as they come: a record
 * for each whole file, then a header that counts it. `TaskReceiveBft` creates the event, and
 * `TaskReceiveBftFile` passes what arrives to `Take` until the call ends or a step fails.
 * `startPending` is true while no file is being received, and `header.fileCount` is both the
 * number of whole files and the number of the next one.
 */
#include <utility>

#include "driver/core/driver.h"
#include "driver/core/tasks/completion.h"
#include "driver/core/tasks/event_files.h"
#include "driver/core/tasks/reception.h"
#include "driver/core/tasks/states.h"

namespace driver {
namespace {

std::string EventPath(const LineRecord& line, QueueType queue) {
    return line.driver.queue.ControlPath(queue, line.receiveSlot);
}

dos::File OpenEvent(const LineRecord& line) {
    return dos::File::Open(line.driver.dos.files, EventPath(line, QueueType::Receive),
                           dos::OpenMode::ReadWriteDenyWrite);
}

std::string FilePath(const LineRecord& line, int number) {
    return line.driver.queue.ReceivedFilePath(line.receiveSlot, number);
}

// The range includes `fileCount` itself, the file that was still being received: with 2 whole
// files it names 0, 1 and 2.
void GiveUp(LineRecord& line) {
    std::vector<std::string> files;
    for (int number = 0; number <= line.header.fileCount; ++number) files.push_back(FilePath(line, number));
    AbandonEvent(line, files);
    EndReception(line);
}

bool CreateEvent(LineRecord& line) {
    if (!BeginReception(line)) return false;
    line.driver.queue.ExpectReceivedFiles(line.receiveSlot);
    dos::File event = dos::File::Create(line.driver.dos.files, EventPath(line, QueueType::Receive));
    // Done before the create is checked, because `GiveUp` goes by `fileCount`, which this sets to
    // 0 for the new event.
    PrepareReceiveHeader(line, TransferType::BinaryFile);
    return event && event.Write(line.header);
}

// The sender's name for the file is only recorded. It never becomes part of a path.
bool StartFile(LineRecord& line, std::string_view name) {
    line.startPending = false;
    line.fileRecord = {};
    const std::string path = FilePath(line, line.header.fileCount);
    if (!CreateReceivedFile(line, path)) return false;
    // The name follows the path behind a NUL, in the same field. The length check in
    // `CreateReceivedFile` has covered the path alone.
    line.fileRecord.path = path + '\0' + std::string(name);
    return true;
}

bool StoreData(LineRecord& line, ByteView data) {
    // Data without an open file, before the first name or after a boundary, is a failure and gives
    // the event up.
    if (!line.dataHandle || !line.dataHandle.WriteAll(data)) return false;
    line.fileRecord.byteCount += std::ssize(data);
    line.fileRecord.fileSize += std::ssize(data);
    return true;
}

bool CompleteFile(LineRecord& line) {
    line.dataHandle.Close();
    line.startPending = true;
    dos::File event = OpenEvent(line);
    // The record goes in before the header counts it: the third file's is written at index 2, and
    // then the header says 3. A stop in between leaves a record that is not counted.
    if (!event || !event.WriteAt(line.header.RecordOffset(line.header.fileCount), line.fileRecord)) return false;
    ++line.header.fileCount;
    return event.WriteAt(0, line.header);
}

// May run several times for one call. The exchange leaves `startPending` true, so that a later run
// has no broken file to delete. A call that brought no whole file is still entered, with a
// `fileCount` of 0.
void EndCall(LineRecord& line) {
    line.dataHandle.Close();
    // A file that broke off has no record, and nobody could reach it: its sender sends it again.
    if (!std::exchange(line.startPending, true)) line.driver.dos.files.Delete(FilePath(line, line.header.fileCount));
    SealReceiveHeader(line);
    // The files received are whole on disk, and are not given up for a moment's trouble.
    if (!WriteFileEvent(line)) return WriteEndAgainLater(line) ? void() : GiveUp(line);
    EnterReceivedEvent(line);
    EndReception(line);
    line.driver.log.Line(line, "TaskReceiveBftFile ", CallOutcomeText(line), " ", line.header.remoteStationId.view());
}

// False gives up the whole event. A name while a file is open and a boundary while none is are
// passed over without failing.
bool Take(LineRecord& line, Received received) {
    switch (received.kind) {
        case Received::Kind::FileName: return !line.startPending || StartFile(line, TextUpToNul(line.dataBuffer));
        case Received::Kind::FileData: return StoreData(line, ByteView(line.dataBuffer).first(received.count));
        case Received::Kind::Boundary: return line.startPending || CompleteFile(line);
        default: return true;
    }
}

}  // namespace

Copied CopyRest(dos::File& from, dos::File& to, ByteSpan buffer) {
    for (;;) {
        const std::optional<ByteSpan> block = from.ReadSome(buffer);
        if (!block) return Copied::UpToAFailedRead;
        if (block->empty()) return Copied::Whole;
        if (!to.WriteAll(*block)) return Copied::NotWritten;
    }
}

bool WriteFileEvent(LineRecord& line) {
    dos::File event = OpenEvent(line);
    // Skips the old header, which still says receiving, so that the records alone are copied
    // behind the final one in the .LOG.
    if (!event || !event.Seek(kControlHeaderSize)) return false;
    dos::File log = dos::File::Create(line.driver.dos.files, EventPath(line, QueueType::Log));
    if (!log || !log.Write(line.header)) return false;
    // A read that fails ends the copy as the end of the file does: the files received stay the event's.
    if (CopyRest(event, log, line.dataBuffer) == Copied::NotWritten) return false;
    // Closed before the .RCV gets its final header, which must not be there ahead of a finished
    // .LOG.
    log.Close();
    return event.WriteAt(0, line.header);
}

void TaskReceiveBft(LineRecord& line) {
    line.driver.log.Line(line, "TaskReceiveBft ");
    if (!CreateEvent(line)) return GiveUp(line);
    line.state = TaskReceiveBftFile;
}

void TaskReceiveBftFile(LineRecord& line) {
    for (;;) {
        line.driver.clock.UpdateConnectTime(line);
        if (line.endOfJob) return EndCall(line);
        // Names and data arrive in the same buffer, so `Take` must use up one before the next call
        // overwrites it.
        const Received received = line.driver.hardware.ReceiveData(line, line.dataBuffer);
        if (received.kind == Received::Kind::Nothing) return AwaitMoreData(line, TaskReceiveBftFile);
        line.timeoutSum = 0;
        if (received.kind == Received::Kind::CallEnded) return EndCall(line);
        if (!Take(line, received)) return GiveUp(line);
    }
}

}  // namespace driver
