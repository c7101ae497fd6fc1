#pragma once

#include <string>
#include <string_view>

namespace mailconv {

/// The directory that all files of a conversion go to.
class WorkDirectory {
public:
    /// The directory of the body file, or ".\" when its path names none.
    explicit WorkDirectory(std::string_view bodyPath) {
        const size_t last = bodyPath.find_last_of("\\/");
        if (last == std::string_view::npos || last == 0) return;
        path_ = bodyPath.substr(0, last);
        if (bodyPath.find('/') != std::string_view::npos) separator_ = '/';
    }

    /// The separator is always added, also after ".\": callers find these paths in the list file.
    std::string PathOf(std::string_view name) const { return (path_ + separator_).append(name); }

private:
    std::string path_ = ".\\";
    char separator_ = '\\';
};

}  // namespace mailconv
