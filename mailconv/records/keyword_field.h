#pragma once

#include <string_view>
#include <vector>

#include "mailconv/records/cd_record.h"

namespace mailconv {

/// A list of check boxes or radio buttons. It points into the record that it was read from.
struct KeywordField {
    struct Choice {
        std::string_view text;  ///< As it is shown.
        bool selected;
    };

    FontId font;
    bool radioStyle;
    std::vector<Choice> choices;

    /// Fails when the record's counts and lengths do not fit it.
    static KeywordField Of(const CdRecord& record);
};

}  // namespace mailconv
