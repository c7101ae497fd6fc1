#pragma once

#include <map>
#include <variant>

#include "platform/kit/core/page.h"
#include "platform/kit/core/status.h"

namespace kit {

/// What an ImageHandle stands for.
struct Image {
    /// An image that a caller is still making.
    struct Draft {
        std::map<uint16_t, int32_t> tags;
        Bytes rows;
    };

    /// Throws the Error of a page that is damaged.
    const Page& page() const {
        if (const auto* fault = std::get_if<Error>(&content)) throw Error(*fault);
        if (const auto* whole = std::get_if<Page>(&content)) return *whole;
        throw Error(kBadRequest, "the image is not finished");
    }

    std::variant<Draft, Page, Error> content;
};

}  // namespace kit
