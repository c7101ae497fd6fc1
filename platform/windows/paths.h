#pragma once

#include <string>
#include <string_view>

/// The paths that callers give to the libraries are host paths in which `\` also separates. One with a drive letter
/// lies under PC_DRIVE.
namespace win {

constexpr std::string_view kWindowsDirectory = "C:\\WINDOWS";

/// The name to open or create `path` under. Empty, which no call opens, when it leads nowhere on the drive.
std::string HostPath(std::string_view path);

/// Joins with `/` when the directory was given with `/`, so that a Linux caller can open the result; else with `\`.
std::string JoinPath(std::string_view directory, std::string_view name);

}  // namespace win
