#include "platform/resident/server.h"

#include <poll.h>

#include <vector>

#include "platform/multiplex/call.h"

namespace resident {
namespace {

using Progress = multiplex::MessageReader::Progress;

// Only callers that have stalled pile up. Beyond this many the oldest goes, so that they cannot use up memory or files.
constexpr size_t kMostCallers = 128;
// A long queue of callers must not keep the PC from running.
constexpr int kAdmittedAtOnce = 16;

}  // namespace

Server::Server(dos::Dos& dos, const std::string& driveRoot, uint8_t multiplexId, std::function<bool()> unloaded)
    : dos_(dos),
      multiplexId_(multiplexId),
      unloaded_(std::move(unloaded)),
      listener_(std::in_place, driveRoot, multiplexId) {}

void Server::Serve(std::chrono::milliseconds patience) {
    Wait(patience);
    Admit();
    for (auto caller = callers_.begin(); caller != callers_.end() && listening();) {
        caller = Attend(*caller) ? callers_.erase(caller) : std::next(caller);
    }
    while (callers_.size() > kMostCallers) callers_.pop_front();
}

void Server::Wait(std::chrono::milliseconds patience) {
    std::vector<pollfd> watched{{listener_->socket().get(), POLLIN}};
    for (const Caller& caller : callers_) watched.push_back({caller.socket.get(), POLLIN});
    poll(watched.data(), watched.size(), static_cast<int>(patience.count()));
}

void Server::Admit() {
    for (int count = 0; count < kAdmittedAtOnce; ++count) {
        multiplex::Descriptor socket = listener_->Accept();
        if (!socket) return;
        callers_.push_back({std::move(socket)});
    }
}

bool Server::Attend(Caller& caller) {
    const Progress progress = caller.call.ReadFrom(caller.socket);
    if (progress != Progress::Complete) return progress == Progress::Broken;
    pc::Registers registers = caller.call.registers();
    if (registers.ah() != multiplexId_) return true;

    const bool opensFile = registers.al() == multiplex::kOpensFile;
    dos_.pc.cpu.Interrupt(formats::kMultiplexInterrupt, registers);
    const multiplex::Descriptor file(opensFile && registers.ax == 0 ? dos_.files.TakeHostDescriptor(registers.bx) : -1);

    // Before the answer, so that whoever has unloaded the program can install it again at once.
    if (unloaded_()) listener_.reset();
    // An answer fits the socket's buffer, so a caller that does not read holds nothing up.
    multiplex::SendMessage(caller.socket, registers, file);
    return true;
}

}  // namespace resident
