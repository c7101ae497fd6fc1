#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace win {

struct StringResource {
    uint16_t id;
    std::string_view text;
};

/// Copies the string with that id into `buffer`, cut so that its NUL fits. Returns the characters copied: 0, with an
/// empty text, when the table has no such id.
int LoadString(std::span<const StringResource> table, uint16_t id, std::span<char> buffer);

}  // namespace win
