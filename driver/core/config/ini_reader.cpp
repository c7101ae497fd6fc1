/*
 * Parses INI text character by character, so a piece may end anywhere, even inside a quoted value.
 * Each finished line opens a section or sets a keyword in the shared `values_`. A line section is
 * written to the image when the next header or `Finish` closes it, so the device type must be set
 * by then. System fields are written once, at the end.
 */
#include "driver/core/config/ini_reader.h"

#include <algorithm>

#include "driver/core/config/image_builder.h"
#include "driver/core/config/ini_keywords.h"

namespace driver {
namespace {

constexpr size_t kLongestLine = 511;
constexpr std::string_view kLineSectionStart = "[line";

}  // namespace

bool IniReader::Feed(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [this](char character) { return TakeCharacter(character); });
}

// Replacing `line_` drops an unfinished last line and lets `offendingText` name the section if
// closing it fails. The outputs are untouched in that case.
bool IniReader::Finish(ConfigImage& config, Settings& settings) {
    line_ = sectionHeader_;
    if (!CloseSection()) return false;
    WriteSystemFields(image_, values_);
    config = image_;
    settings.modemInitString = values_.initstring;
    return true;
}

// `Sid = "My Fax"` is collected as `sid=My Fax`. An open quote ends with its line.
bool IniReader::TakeCharacter(char character) {
    if (character == '\n') {
        if (!TakeLine()) return false;
        line_.clear();
        inQuotes_ = false;
    } else if (character == '"') {
        inQuotes_ = !inQuotes_;
    } else if (character != '\r' && (inQuotes_ || (character != ' ' && character != '\t'))) {
        if (line_.size() == kLongestLine) return false;
        line_ += inQuotes_ ? character : ToLower(character);
    }
    return true;
}

bool IniReader::TakeLine() {
    if (line_.empty()) return true;
    if (line_.starts_with('[')) return CloseSection() && OpenSection();

    const auto keyEnd = std::find_if_not(line_.begin(), line_.end(), IsLowerCase);
    if (keyEnd == line_.end() || *keyEnd != '=') return false;
    // The value is copied out first, because the erase cuts `line_` down to the key.
    const std::string value(keyEnd + 1, line_.end());
    line_.erase(keyEnd, line_.end());
    if (section_ == Section::System) return SetSystemKeyword(values_, line_, value);
    return section_ == Section::Line && SetLineKeyword(values_, line_, value);
}

bool IniReader::OpenSection() {
    sectionHeader_ = line_;
    section_ = line_ == "[system]" ? Section::System : Section::Line;
    if (section_ == Section::System) return true;
    if (!line_.starts_with(kLineSectionStart)) return false;
    std::string_view rest = std::string_view(line_).substr(kLineSectionStart.size());
    lineNumber_ = TakeDecimal(rest);
    return rest == "]" && lineNumber_ < kMaxLines;
}

// Must run before `OpenSection`, which overwrites `lineNumber_`.
bool IniReader::CloseSection() {
    return section_ != Section::Line || WriteLineConfigBlock(image_, lineNumber_, values_);
}

}  // namespace driver
