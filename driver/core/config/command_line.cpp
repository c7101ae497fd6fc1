/*
 * Reads the driver's command line from left to right and changes the settings as it goes. The
 * scanner keeps a view of the text still to be read, and each switch that matches is cut off its
 * front. A switch takes effect at once, so those before a syntax error have already been applied.
 */
#include "driver/core/config/command_line.h"

#include <algorithm>

namespace driver {
namespace {

constexpr std::string_view kBlanks = " \t";

class Scanner {
public:
    explicit Scanner(std::string_view text) : rest_(text) {}

    bool AtEndAfterBlanks() {
        // With nothing but blanks left the search finds no position, and the minimum then removes
        // the whole rest.
        rest_.remove_prefix(std::min(rest_.find_first_not_of(kBlanks), rest_.size()));
        return rest_.empty();
    }

    // Text is consumed only on a match, so the caller can try one switch after another at the same
    // place.
    bool Take(std::string_view expected) {
        if (!EqualIgnoringCase(rest_.substr(0, expected.size()), expected)) return false;
        rest_.remove_prefix(expected.size());
        return true;
    }

    std::string_view TakeUntil(std::string_view ends) {
        const std::string_view taken = rest_.substr(0, rest_.find_first_of(ends));
        rest_.remove_prefix(taken.size());
        return taken;
    }

    // Quotes let a label contain blanks. Without a closing quote the label runs to the end of the
    // line.
    std::string_view TakeText() {
        if (!Take("\"")) return TakeUntil(kBlanks);
        const std::string_view text = TakeUntil("\"");
        Take("\"");
        return text;
    }

    uint16_t TakeNumber() { return static_cast<uint16_t>(TakeDecimal(rest_)); }

    void SkipOneDigit() {
        if (!rest_.empty() && IsDigit(rest_.front())) rest_.remove_prefix(1);
    }

private:
    std::string_view rest_;
};

}  // namespace

Request ReadCommandLine(std::string_view text, Settings& settings, const std::function<void()>& startLogging) {
    for (Scanner line(text); !line.AtEndAfterBlanks();) {
        if (line.Take("/T0:")) {
            settings.backOffTicks = line.TakeNumber();
        } else if (line.Take("/T1:")) {
            settings.longestPass = line.TakeNumber();
        } else if (line.Take("/D:")) {
            settings.SetToLabel(line.TakeText());
        } else if (line.Take("/S:")) {
            settings.SetFromLabel(line.TakeText());
        } else if (line.Take("/L")) {
            line.SkipOneDigit();
            startLogging();
        } else if (line.Take("/P=")) {
            // A slash ends the path too, so the next switch may follow without a blank.
            settings.chronoPath = AsDirectory(line.TakeUntil(" \t/")).append(kChronoFileName);
        } else if (line.Take("/NOE")) {
            // The switch flips the setting, so giving it twice restores the old value.
            settings.noExpandedMemory = !settings.noExpandedMemory;
        } else if (line.Take("/NOC")) {
            settings.noConventionalMemory = !settings.noConventionalMemory;
        } else {
            // Unloading must be the last thing on the line: "/U /L" is a syntax error.
            return line.Take("/U") && line.AtEndAfterBlanks() ? Request::Unload : Request::SyntaxError;
        }
    }
    return Request::Install;
}

}  // namespace driver
