#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/drive/name_index.h"

namespace drive {

/// The host directory that is C:\ : the setting PC_DRIVE, or else the current directory.
std::string ConfiguredRoot();

bool HasDriveLetter(std::string_view path);

/// The names in a host directory, in no order. Empty when it cannot be read.
std::vector<std::string> ListDirectory(const std::string& directory);

/// Where a DOS path leads on the host.
struct Location {
    enum class Kind {
        File,
        Directory,
        Absent,       ///< Its directory exists: `hostPath` is the name to create it under.
        NoDirectory,  ///< A directory on the way is missing, or the path names another drive.
        Forbidden,    ///< It leads out of the drive, or to something that is neither file nor directory.
    };

    Kind kind;
    std::string hostPath;
};

/// Drive C: on a host directory. Names match without regard to case, new ones are in upper case, and no path leads
/// outside. The current directory is the root.
class HostDrive {
public:
    explicit HostDrive(const std::string& root);

    const std::string& root() const { return root_; }
    [[nodiscard]] Location Locate(std::string_view dosPath);

private:
    Location LocateIn(const std::string& directory, const std::string& name);
    Location Examine(std::string hostPath) const;

    std::string root_;
    NameIndex names_;
};

}  // namespace drive
