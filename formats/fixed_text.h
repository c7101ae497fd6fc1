#pragma once

#include <array>
#include <string_view>

#include "formats/bytes.h"

namespace formats {

/// A text field of N bytes. Its text ends at the first NUL, or at the end of the field.
template <size_t N>
class FixedText {
public:
    static constexpr size_t kMaxLength = N - 1;

    constexpr FixedText() = default;

    /// Cuts `text` so that its NUL fits, and clears the rest of the field.
    FixedText& operator=(std::string_view text) {
        std::array<uint8_t, N> bytes{};
        std::copy_n(text.begin(), std::min(text.size(), kMaxLength), bytes.begin());
        bytes_ = bytes;
        return *this;
    }

    std::string_view view() const { return TextUpToNul(bytes_); }
    bool empty() const { return bytes_[0] == 0; }

private:
    std::array<uint8_t, N> bytes_{};
};

}  // namespace formats
