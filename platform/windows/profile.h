#pragma once

#include <string>
#include <string_view>

/// Values from INI files in the Windows directory. Sections and keys match without regard to case.
namespace win {

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view fallback,
                                    std::string_view file);

/// The value's leading number: 0 when it has none, `fallback` when there is no such key.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int fallback, std::string_view file);

}  // namespace win
