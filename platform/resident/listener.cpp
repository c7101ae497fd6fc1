#include "platform/resident/listener.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/multiplex/address.h"
#include "platform/resident/host_error.h"

namespace resident {

using multiplex::Descriptor;

Listener::Listener(const std::string& driveRoot, uint8_t multiplexId) : multiplexId_(multiplexId) {
    Require(mkdir(multiplex::DirectoryPath(driveRoot).c_str(), S_IRWXU) == 0 || errno == EEXIST,
            "make the directory .pc on the drive");
    directory_ = multiplex::OpenDirectory(driveRoot);
    Require(directory_ && fchmod(directory_.get(), S_IRWXU) == 0, "use the directory .pc on the drive");
    RemoveFiles();

    const multiplex::Address address(directory_, multiplexId_);
    socket_ = Descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0));
    Require(socket_ && bind(socket_.get(), address.get(), address.size()) == 0 && listen(socket_.get(), SOMAXCONN) == 0,
            "listen on a socket in .pc on the drive");
    WritePidFile();
}

Descriptor Listener::Accept() { return Descriptor(accept4(socket_.get(), nullptr, nullptr, SOCK_NONBLOCK)); }

void Listener::WritePidFile() {
    const std::string name = multiplex::PidFileName(multiplexId_);
    const Descriptor file(openat(directory_.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR));
    const std::string text = std::to_string(getpid()) + '\n';
    Require(file && write(file.get(), text.data(), text.size()) == std::ssize(text), "write the pid file");
}

// The socket goes last: from then on the names may be a successor's.
void Listener::RemoveFiles() {
    unlinkat(directory_.get(), multiplex::PidFileName(multiplexId_).c_str(), 0);
    unlinkat(directory_.get(), multiplex::SocketName(multiplexId_).c_str(), 0);
}

}  // namespace resident
