#pragma once

#include <string>
#include <string_view>

#include "driver/core/config/ini_values.h"
#include "driver/core/config/settings.h"

namespace driver {

/// Builds the `ConfigImage` from the text of an INI file, which comes in pieces. False means a syntax error.
class IniReader {
public:
    [[nodiscard]] bool Feed(std::string_view text);
    /// A last line without its line end is ignored.
    [[nodiscard]] bool Finish(ConfigImage& config, Settings& settings);

    /// After an error: the line as it was prepared, or only its key.
    const std::string& offendingText() const { return line_; }

private:
    enum class Section { None, System, Line };

    bool TakeCharacter(char character);
    bool TakeLine();
    bool OpenSection();
    bool CloseSection();

    std::string line_;
    bool inQuotes_ = false;
    Section section_ = Section::None;
    std::string sectionHeader_;
    size_t lineNumber_ = 0;
    IniValues values_;
    ConfigImage image_;
};

}  // namespace driver
