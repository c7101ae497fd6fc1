#include "platform/windows/paths.h"

#include <algorithm>
#include <memory>

#include "platform/drive/host_drive.h"

namespace win {
namespace {

// Kept between calls for what it knows of large directories.
drive::HostDrive& CurrentDrive() {
    static std::string root;
    static std::unique_ptr<drive::HostDrive> current;
    if (std::string wanted = drive::ConfiguredRoot(); !current || wanted != root || !root.starts_with('/')) {
        root = std::move(wanted);
        current = std::make_unique<drive::HostDrive>(root);
    }
    return *current;
}

}  // namespace

std::string HostPath(std::string_view path) {
    if (drive::HasDriveLetter(path)) return CurrentDrive().Locate(path).hostPath;
    std::string host(path);
    std::replace(host.begin(), host.end(), '\\', '/');
    return host;
}

std::string JoinPath(std::string_view directory, std::string_view name) {
    std::string path(directory);
    if (!path.empty() && !path.ends_with('/') && !path.ends_with('\\')) {
        path += path.find('/') != std::string::npos ? '/' : '\\';
    }
    return path.append(name);
}

}  // namespace win
