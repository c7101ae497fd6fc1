#pragma once

#include "platform/kit/core/coded_page.h"
#include "platform/kit/files/file.h"

namespace kit {

/// Adds a page of one strip to a file that is empty or was written by this function. T.4 data go in the bit order of
/// the telephone line, which is how the fax line driver takes them.
void AppendTiffPage(File& file, CodedPage page, Resolution resolution);

}  // namespace kit
