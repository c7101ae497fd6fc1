/*
 * Overrides settings from LANG.INI and from the DOS environment. Both sources are optional, and
 * what they do not supply keeps its earlier value.
 */
#include "driver/core/config/surroundings.h"

#include <algorithm>

namespace driver {

void ReadLanguageFile(dos::Dos& dos, Settings& settings) {
    dos::File file = dos::File::Open(dos.files, "LANG.INI");
    if (!file) return;
    Block block;
    // One block is all that is examined. A failed read gives empty text, which has no line end and
    // so changes nothing.
    std::string text(AsText(file.ReadSome(block).value_or(ByteSpan{})));
    std::erase(text, '\r');

    const size_t firstEnd = text.find('\n');
    if (firstEnd == std::string::npos) return;
    settings.SetToLabel(text.substr(0, firstEnd));
    const size_t secondEnd = text.find('\n', firstEnd + 1);
    if (secondEnd != std::string::npos) settings.SetFromLabel(text.substr(firstEnd + 1, secondEnd - firstEnd - 1));
}

// DOS keeps the blanks that were typed around the equals sign.
void ReadEnvironment(const dos::Dos& dos, Settings& settings) {
    constexpr std::string_view kBlanks = " \t";
    for (const auto& [typedName, typedValue] : dos.environment) {
        const std::string name = typedName.substr(0, typedName.find_last_not_of(kBlanks) + 1);
        // A value of blanks alone yields `npos`, and `substr` would throw without the clamp to the
        // size.
        const std::string value = typedValue.substr(std::min(typedValue.find_first_not_of(kBlanks), typedValue.size()));
        // An empty CASTMP is ignored, but an empty MODEMINI clears the init string.
        if (name == "CASTMP" && !value.empty()) settings.workDirectory = AsDirectory(value);
        if (name == "MODEMINI") settings.modemInitString = value;
    }
}

}  // namespace driver
