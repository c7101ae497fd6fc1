#include "platform/multiplex/call.h"

#include <algorithm>
#include <cerrno>

#include "platform/multiplex/address.h"
#include "platform/multiplex/message.h"

namespace multiplex {
namespace {

constexpr formats::CasErrorCode kTooManyOpenFiles = formats::DosFailure(4);

Descriptor Connect(const std::string& driveRoot, uint8_t multiplexId) {
    const Descriptor directory = OpenDirectory(driveRoot);
    if (!directory) return {};
    const Address address(directory, multiplexId);
    Descriptor connection(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (TEMP_FAILURE_RETRY(connect(connection.get(), address.get(), address.size())) != 0) return {};
    return connection;
}

void HandOver(Descriptor file, pc::Registers& answer) {
    if (file && file.get() <= UINT16_MAX) {
        answer.bx = file.Release();
    } else {
        answer.ax = formats::StatusWord(kTooManyOpenFiles);
    }
}

}  // namespace

bool Call(const std::string& driveRoot, pc::Registers& registers) {
    pc::Registers call = registers;
    call.buffer = call.buffer.first(std::min(call.buffer.size(), kLargestBuffer));

    const Descriptor connection = Connect(driveRoot, call.ah());
    MessageReader reader;
    if (!connection || !SendMessage(connection, call)) return false;
    if (reader.ReadFrom(connection) != MessageReader::Progress::Complete) return false;
    pc::Registers answer = reader.registers();
    if (answer.buffer.size() != call.buffer.size()) return false;

    if (call.al() == kOpensFile && answer.ax == 0) HandOver(reader.TakeFile(), answer);
    // What a call only reads, such as a path, may lie in memory that cannot be written.
    if (!std::equal(answer.buffer.begin(), answer.buffer.end(), call.buffer.begin())) {
        std::copy(answer.buffer.begin(), answer.buffer.end(), call.buffer.begin());
    }
    answer.buffer = registers.buffer;
    registers = answer;
    return true;
}

}  // namespace multiplex
