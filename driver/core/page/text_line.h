#pragma once

#include <algorithm>
#include <string>
#include <utility>

namespace driver {

/// A line of text that is being collected. What does not fit is dropped.
class TextLine {
public:
    /// CR is ignored, and a tab goes to the next multiple of 8.
    void Add(char character) {
        if (character == '\t') {
            text_.resize(std::min((text_.size() / kTabWidth + 1) * kTabWidth, kMostColumns), ' ');
        } else if (character != '\r' && text_.size() < kMostColumns) {
            text_ += character;
        }
    }

    bool empty() const { return text_.empty(); }
    std::string Take() { return std::exchange(text_, {}); }

private:
    static constexpr size_t kMostColumns = 132;
    static constexpr size_t kTabWidth = 8;

    std::string text_;
};

}  // namespace driver
