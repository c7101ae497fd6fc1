/*
 * Finds the host file or directory that a DOS path names below a root directory. `Locate` splits
 * the path and walks it name by name; `LocateIn` looks for each name whatever its case, and
 * `Examine` tells what is there. Paths that climb above the root, and links that lead out of it,
 * come back as `Forbidden`.
 */
#include "platform/drive/host_drive.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "formats/text.h"

namespace drive {
namespace {

using Kind = Location::Kind;

// The names along a path, with "." and ".." worked out. Nothing when it climbs above the root.
std::optional<std::vector<std::string>> SplitPath(std::string_view path) {
    std::vector<std::string> names;
    while (!path.empty()) {
        const std::string_view name = path.substr(0, path.find_first_of("\\/"));
        // Drops the separator along with the name; the last name may have none.
        path.remove_prefix(std::min(path.size(), name.size() + 1));
        if (name == "..") {
            // In `A\..\..\B` the first ".." removes A and the second finds nothing left.
            if (names.empty()) return std::nullopt;
            names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.emplace_back(name);
        }
    }
    return names;
}

}  // namespace

std::string ConfiguredRoot() {
    const char* root = std::getenv("PC_DRIVE");
    return root != nullptr && *root != '\0' ? root : ".";
}

bool HasDriveLetter(std::string_view path) {
    // Only a letter changes with its case, so `1:` is no drive.
    return path.size() >= 2 && path[1] == ':' && formats::ToUpper(path[0]) != formats::ToLower(path[0]);
}

std::vector<std::string> ListDirectory(const std::string& directory) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> stream(opendir(directory.c_str()), closedir);
    while (const dirent* entry = stream ? readdir(stream.get()) : nullptr) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    return names;
}

HostDrive::HostDrive(const std::string& root) {
    std::error_code error;
    // `Examine` compares resolved link targets with the root as text, so the root must be resolved
    // too.
    root_ = std::filesystem::canonical(root, error);
    if (error) root_ = root;
}

Location HostDrive::Locate(std::string_view dosPath) {
    if (HasDriveLetter(dosPath)) {
        if (formats::ToUpper(dosPath[0]) != 'C') return {Kind::NoDirectory};
        dosPath.remove_prefix(2);
    }
    const auto names = SplitPath(dosPath);
    // Host calls stop at a NUL, so they would look up a shorter name than the one given.
    if (!names || dosPath.find('\0') != std::string_view::npos) return {Kind::Forbidden};

    Location location{Kind::Directory, root_};
    for (const std::string& name : *names) {
        // Stops here so that the next test does not turn `Forbidden` into `NoDirectory`.
        if (location.kind == Kind::Forbidden) break;
        if (location.kind != Kind::Directory) return {Kind::NoDirectory};
        location = LocateIn(location.hostPath, name);
    }
    return location;
}

Location HostDrive::LocateIn(const std::string& directory, const std::string& name) {
    const std::string upper = formats::ToUpper(name);
    Location location = Examine(directory + '/' + upper);
    if (location.kind != Kind::Absent) return location;
    const auto otherCase = names_.Find(directory, upper);
    // When no spelling exists, the answer carries the upper-case path, which is the name a new
    // file gets.
    return otherCase ? Examine(directory + '/' + *otherCase) : location;
}

Location HostDrive::Examine(std::string hostPath) const {
    struct stat status {};
    if (lstat(hostPath.c_str(), &status) != 0) return {Kind::Absent, std::move(hostPath)};
    if (S_ISLNK(status.st_mode)) {
        std::error_code error;
        const std::string target = std::filesystem::canonical(hostPath, error).string() + '/';
        // The slashes at the end keep a root `/data` from matching `/database`, yet let a link to
        // the root itself pass.
        const bool inside = !error && (root_ == "/" || target.starts_with(root_ + '/'));
        // Unlike `lstat`, `stat` follows the link, so the tests below see the kind of its target.
        if (!inside || stat(hostPath.c_str(), &status) != 0) return {Kind::Forbidden};
    }
    if (S_ISDIR(status.st_mode)) return {Kind::Directory, std::move(hostPath)};
    if (S_ISREG(status.st_mode)) return {Kind::File, std::move(hostPath)};
    return {Kind::Forbidden};
}

}  // namespace drive
