#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <cstdint>
#include <string>

#include "platform/multiplex/descriptor.h"

/// INT 2Fh between the processes of the host. A resident program listens on a socket in a directory of its drive.
namespace multiplex {

/// The directory that holds the sockets and the pid files.
std::string DirectoryPath(const std::string& driveRoot);
[[nodiscard]] Descriptor OpenDirectory(const std::string& driveRoot);

std::string SocketName(uint8_t multiplexId);
std::string PidFileName(uint8_t multiplexId);

/// A socket's address, good while `directory` stays open. It is short however long the directory's path is.
class Address {
public:
    Address(const Descriptor& directory, uint8_t multiplexId);

    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address_); }
    socklen_t size() const { return sizeof address_; }

private:
    sockaddr_un address_{.sun_family = AF_UNIX};
};

}  // namespace multiplex
