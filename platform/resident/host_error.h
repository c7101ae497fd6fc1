#pragma once

#include <cerrno>
#include <string>
#include <system_error>

namespace resident {

/// The exit code when the host, and not the DOS program, fails. The programs' own codes lie below it.
constexpr int kHostFailure = 11;

/// Throws, with the reason in `errno`, unless the system call has succeeded.
inline void Require(bool succeeded, const char* what) {
    if (!succeeded) throw std::system_error(errno, std::generic_category(), std::string("cannot ") + what);
}

}  // namespace resident
