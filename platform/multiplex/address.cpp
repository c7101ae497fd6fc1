#include "platform/multiplex/address.h"

#include <fcntl.h>

#include "formats/text.h"

namespace multiplex {
namespace {

std::string LowerCaseHex(uint8_t value) {
    std::string digits = formats::HexByte(value);
    for (char& digit : digits) digit = formats::ToLower(digit);
    return digits;
}

}  // namespace

std::string DirectoryPath(const std::string& driveRoot) { return driveRoot + "/.pc"; }

Descriptor OpenDirectory(const std::string& driveRoot) {
    return Descriptor(open(DirectoryPath(driveRoot).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

std::string SocketName(uint8_t multiplexId) { return LowerCaseHex(multiplexId) + ".sock"; }
std::string PidFileName(uint8_t multiplexId) { return LowerCaseHex(multiplexId) + ".pid"; }

Address::Address(const Descriptor& directory, uint8_t multiplexId) {
    const std::string path = "/proc/self/fd/" + std::to_string(directory.get()) + '/' + SocketName(multiplexId);
    path.copy(address_.sun_path, sizeof address_.sun_path - 1);
}

}  // namespace multiplex
