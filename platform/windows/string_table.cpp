/*
 * Finds an id by linear search and copies its text into the caller's buffer.
 */
#include "platform/windows/string_table.h"

#include <algorithm>

namespace win {

int LoadString(std::span<const StringResource> table, uint16_t id, std::span<char> buffer) {
    // Without this, size() - 1 below would wrap around and the NUL would have no place.
    if (buffer.empty()) return 0;
    const auto found = std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.id == id; });
    const size_t length = found == table.end() ? 0 : found->text.copy(buffer.data(), buffer.size() - 1);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

}  // namespace win
