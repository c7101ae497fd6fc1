// sendfax NUMBER [FILE...]: faxes a cover page and the files, which are named by their paths on drive C:, and shows
// how far the driver has come. Ctrl-C takes the fax back.

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "examples/client/cas_client.h"
#include "platform/drive/host_drive.h"

namespace examples {
namespace {

constexpr std::string_view kCoverText = "This fax was handed to the resident driver through the CAS interface.\r\n";

volatile std::sig_atomic_t interrupted = 0;

formats::Bytes MakeControlFile(const std::string& number, const std::vector<std::string>& paths) {
    formats::ControlHeader header;
    header.phoneNumber = number;
    header.coverFlag = formats::CoverFlag::Full;
    header.toName = "Whom it may concern";
    header.fromName = "The example client";
    header.fileCount = paths.size();
    header.firstRecordOffset = sizeof header + kCoverText.size();

    formats::Bytes file;
    formats::Append(file, formats::BytesOf(header));
    formats::Append(file, formats::TextBytes(kCoverText));
    for (const std::string& path : paths) {
        if (path.size() > formats::PathText::kMaxLength) throw std::runtime_error("path too long: " + path);
        formats::FileTransferRecord record;  // Its type is text, so the driver goes by the file's content.
        record.path = path;
        formats::Append(file, formats::BytesOf(record));
    }
    return file;
}

/// Returns the task's slot.
uint16_t Submit(const formats::Bytes& controlFile) {
    const std::string name = std::to_string(getpid()) + ".CTL";
    const std::string hostPath = drive::ConfiguredRoot() + '/' + name;
    std::ofstream(hostPath, std::ios::binary) << formats::AsText(controlFile);

    formats::PathText path;
    path = "C:\\" + name;
    const int slot = Result(Call(CasFunction::SubmitTask, {}, formats::WritableBytesOf(path)));
    if (slot > 0) return slot;
    std::filesystem::remove(hostPath);  // The driver deletes only the control files that it takes.
    throw std::runtime_error("the driver refuses the task with " + std::to_string(slot));
}

/// What the line that has the task is doing. On Ctrl-C it tells that line to stop.
std::string Progress(uint16_t slot) {
    for (uint16_t line = 0; line < formats::kMaxLines; ++line) {
        formats::LineEvent event;
        const CasRegisters answer = Call(CasFunction::GetLineEvent, {.bx = line}, formats::WritableBytesOf(event));
        if (Result(answer) < 0 || answer.bx != slot) continue;
        if (interrupted) Call(CasFunction::AbortLine, {.bx = line});

        const formats::ControlHeader& header = event.header;
        const std::string name = "Line " + std::to_string(line);
        if (header.status != formats::Status::Connected) return name + " is calling";
        return name + " has sent " + std::to_string(header.pagesSent) + " of " + std::to_string(header.totalPages) +
               " pages";
    }
    return "Waiting for a line";
}

bool Send(const std::string& number, const std::vector<std::string>& paths) {
    if (CasInstalled(formats::kDefaultMultiplexId) == 0) throw std::runtime_error("no fax driver is installed");
    const uint16_t slot = Submit(MakeControlFile(number, paths));
    for (std::string shown; HeaderOf(QueueType::Task, slot); Pause()) {
        // Refused while a line has the task.
        if (interrupted) Call(CasFunction::DeleteFile, Entry(QueueType::Task, slot));
        const std::string progress = Progress(slot);
        if (progress != shown && !interrupted) std::cout << progress << std::endl;
        shown = progress;
    }

    const auto log = HeaderOf(QueueType::Log, slot);
    if (!log || log->status == formats::Status::Aborted) throw std::runtime_error("the fax was taken back");
    std::cout << "Sent " << log->pagesSent << " pages to \"" << log->remoteStationId.view() << "\", status "
              << StatusOf(*log) << '\n';
    return StatusOf(*log) == 0;
}

}  // namespace
}  // namespace examples

int main(int count, char** arguments) try {
    if (count < 2) throw std::runtime_error("usage: sendfax NUMBER [FILE...]");
    for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, [](int) { examples::interrupted = 1; });
    return examples::Send(arguments[1], {arguments + 2, arguments + count}) ? 0 : 1;
} catch (const std::exception& error) {
    std::cerr << "sendfax: " << error.what() << '\n';
    // As a shell reports a program that Ctrl-C has ended.
    constexpr int kInterrupted = 128 + SIGINT;
    return examples::interrupted ? kInterrupted : 1;
}
