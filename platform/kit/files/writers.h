#pragma once

#include <string>

#include "platform/kit/core/coded_page.h"

namespace kit {

struct Destination {
    std::string path;
    FileFormat format;
    bool append;
    Resolution resolution;
};

/// Writes a file of one page, or adds the page to it. PCX and BMP know no second page: there a whole image follows the
/// one before. An Error leaves the pages that were there before readable.
void WritePage(CodedPage page, const Destination& destination);

}  // namespace kit
