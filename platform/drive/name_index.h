#pragma once

#include <map>
#include <optional>
#include <string>

namespace drive {

/// Finds the entries of host directories whose names are not in upper case. A large directory is read once and then
/// watched, so that a look-up neither scans it nor misses what another program has just put there.
class NameIndex {
public:
    NameIndex() = default;
    NameIndex(const NameIndex&) = delete;
    NameIndex& operator=(const NameIndex&) = delete;
    ~NameIndex();

    /// The name in `directory` that is `upperName` but for its case.
    std::optional<std::string> Find(const std::string& directory, const std::string& upperName);

private:
    using Names = std::map<std::string, std::string>;  // upper case -> as it is

    struct Watched {
        int watch;
        Names names;
    };

    Names Read(const std::string& directory);
    void ForgetChangedDirectories();

    int notifications_ = -1;
    std::map<std::string, Watched> watched_;
};

}  // namespace drive
