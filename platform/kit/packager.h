#pragma once

#include <string>

#include "platform/kit/core/coded_page.h"
#include "platform/kit/messages.h"

namespace kit {

/// The tags that are set on a source and travel down its pipe to the packager.
struct PackagerTags {
    std::string outputPath;
    int32_t fileFormat = 0;
    bool append = false;
    /// The source's, which holds unless the callback sets another.
    Resolution resolution;
    ResolutionCallback callback = nullptr;
    intptr_t callbackContext = 0;
};

/// PIXFPACK: writes the page to the output file.
void Package(CodedPage page, const PackagerTags& tags);

}  // namespace kit
