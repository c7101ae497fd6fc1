#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/windows/string_table.h"

/// Reads the text of strings.txt into a table while the library is compiled, so that a line that is not in its form
/// stops the build. A line is an id and then the text between double quotes, or a comment after `#`, or blank.
namespace fenmoor {

// Not constexpr: a call names the fault in the compiler's message.
void StringTableLineIsNotAnIdAndAQuotedText();
void StringTableIdsMustRise();

struct TableLine {
    std::string_view line;
    std::string_view rest;  ///< The lines after it.
};

constexpr TableLine FirstLine(std::string_view text) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return {text, {}};
    return {text.substr(0, end), text.substr(end + 1)};
}

constexpr bool IsEntry(std::string_view line) {
    const size_t start = line.find_first_not_of(' ');
    return start != std::string_view::npos && line[start] != '#';
}

constexpr win::StringResource ParseEntry(std::string_view line) {
    const size_t start = line.find_first_not_of(' ');
    size_t position = start;
    uint32_t id = 0;
    for (; position < line.size() && line[position] >= '0' && line[position] <= '9'; ++position) {
        id = id * 10 + (line[position] - '0');
    }
    const size_t open = line.find_first_not_of(' ', position);
    const size_t close = line.rfind('"');
    if (position == start || position == open || id > UINT16_MAX || open == std::string_view::npos ||
        line[open] != '"' || close == open || close != line.size() - 1) {
        StringTableLineIsNotAnIdAndAQuotedText();
    }
    return {static_cast<uint16_t>(id), line.substr(open + 1, close - open - 1)};
}

constexpr size_t CountEntries(std::string_view text) {
    size_t count = 0;
    for (TableLine each{{}, text}; !each.rest.empty();) {
        each = FirstLine(each.rest);
        count += IsEntry(each.line);
    }
    return count;
}

/// In the order of their ids, which rise.
template <size_t kCount>
constexpr std::array<win::StringResource, kCount> ParseTable(std::string_view text) {
    std::array<win::StringResource, kCount> table{};
    size_t count = 0;
    for (TableLine each{{}, text}; !each.rest.empty();) {
        each = FirstLine(each.rest);
        if (!IsEntry(each.line)) continue;
        table[count] = ParseEntry(each.line);
        if (count > 0 && table[count].id <= table[count - 1].id) StringTableIdsMustRise();
        ++count;
    }
    return table;
}

}  // namespace fenmoor
