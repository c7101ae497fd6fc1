/*
 * Each lookup opens the INI file afresh, reads it line by line and returns the first match, so
 * nothing is kept between calls. The integer form goes through the string form and hands it the
 * fallback as text.
 */
#include "platform/windows/profile.h"

#include <charconv>
#include <fstream>

#include "formats/text.h"
#include "platform/windows/paths.h"

namespace win {

using formats::EqualIgnoringCase;
using formats::Trim;

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view fallback,
                                    std::string_view file) {
    std::ifstream profile(HostPath(JoinPath(kWindowsDirectory, file)));
    bool inSection = false;
    for (std::string text; std::getline(profile, text);) {
        const std::string_view line = Trim(text);
        const size_t equals = line.find('=');
        if (line.starts_with('[')) {
            // Without a closing bracket, find gives npos, and npos - 1 still takes the rest of the
            // line as the name.
            inSection = EqualIgnoringCase(Trim(line.substr(1, line.find(']') - 1)), section);
        } else if (inSection && equals != std::string::npos && EqualIgnoringCase(Trim(line.substr(0, equals)), key)) {
            const std::string_view value = Trim(line.substr(equals + 1));
            // The size check keeps a lone quote from counting as both ends of a pair.
            const bool quoted = value.size() >= 2 && value.starts_with('"') && value.ends_with('"');
            return std::string(quoted ? value.substr(1, value.size() - 2) : value);
        }
    }
    return std::string(fallback);
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int fallback, std::string_view file) {
    const std::string text = GetPrivateProfileString(section, key, std::to_string(fallback), file);
    // Stays 0 when from_chars finds no number or one too large for an int.
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace win
