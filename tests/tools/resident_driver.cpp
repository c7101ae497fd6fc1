/*
 * Answers multiplex calls on a thread of its own, one caller at a time. Serve waits for a
 * connection and Answer reads one request, notes its AX and sends the reply. Closing the writing
 * end of a pipe ends each wait, which is how the destructor stops the thread. The mutex guards the
 * list of calls, which the thread and the test share.
 */
#include "tests/tools/resident_driver.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "platform/multiplex/message.h"

namespace support {
namespace {

using multiplex::Descriptor;
using Progress = multiplex::MessageReader::Progress;

constexpr uint8_t kGetInstalledState = 0x00;
constexpr uint8_t kGetExternalData = 0x0E;
constexpr uint8_t kInstalled = 0xFF;
// As 16 bits, -522 is 0xFDF6.
constexpr uint16_t kBadRequest = static_cast<uint16_t>(-522);

/// True when `socket` has something to read; false when `stop` has.
bool AwaitInput(const Descriptor& socket, const Descriptor& stop) {
    std::array<pollfd, 2> watched{{{socket.get(), POLLIN, 0}, {stop.get(), POLLIN, 0}}};
    // A signal can interrupt poll, which is then called again. The -1 means no time limit, so only
    // input or the stop pipe ends the wait.
    TEMP_FAILURE_RETRY(poll(watched.data(), watched.size(), -1));
    // Asking for POLLIN is enough, as poll reports a hang-up unasked. When both are ready,
    // stopping wins.
    return watched[1].revents == 0;
}

}  // namespace

ResidentDriver::ResidentDriver(const std::string& driveRoot, uint8_t multiplexId, const ExternalData& block)
    : block_(block), listener_(driveRoot, multiplexId) {
    std::array<int, 2> ends{};
    if (pipe(ends.data()) != 0) throw std::runtime_error("cannot make a pipe");
    stopRead_ = Descriptor(ends[0]);
    stopWrite_ = Descriptor(ends[1]);
    // The thread uses the listener and the pipe at once, so it starts only after they are set up.
    thread_ = std::thread([this] { Serve(); });
}

ResidentDriver::~ResidentDriver() {
    stopWrite_ = {};  // The reading end sees its end.
    // Serve uses the other members until it returns, and destroying a thread that was not joined
    // would end the program.
    thread_.join();
}

std::vector<uint16_t> ResidentDriver::calls() const {
    const std::lock_guard lock(mutex_);
    return calls_;
}

void ResidentDriver::Serve() {
    while (AwaitInput(listener_.socket(), stopRead_)) {
        if (const Descriptor caller = listener_.Accept()) Answer(caller);
    }
}

void ResidentDriver::Answer(const Descriptor& caller) {
    multiplex::MessageReader reader;
    Progress progress = Progress::Incomplete;
    while ((progress = reader.ReadFrom(caller)) == Progress::Incomplete) {
        // A request may arrive in pieces, so the reader is tried again after each wait.
        if (!AwaitInput(caller, stopRead_)) return;
    }
    if (progress != Progress::Complete) return;

    pc::Registers registers = reader.registers();
    {
        const std::lock_guard lock(mutex_);
        // Noted before the reply goes out, so a caller that has its answer already finds the call
        // in calls().
        calls_.push_back(registers.ax);
    }
    if (registers.al() == kGetInstalledState) {
        // AH is kept and AL becomes 0xFF: 0xCB00 turns into 0xCBFF.
        registers.ax = (registers.ax & 0xFF00) | kInstalled;
    } else if (registers.al() == kGetExternalData && registers.buffer.size() >= block_.size()) {
        // A buffer shorter than the block falls through to the error, so this copy always fits. A
        // longer one keeps its remaining bytes.
        std::copy(block_.begin(), block_.end(), registers.buffer.begin());
        registers.ax = 0;
    } else {
        registers.ax = kBadRequest;
    }
    multiplex::SendMessage(caller, registers);
}

}  // namespace support
