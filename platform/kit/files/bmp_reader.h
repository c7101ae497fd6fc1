#pragma once

#include <memory>
#include <optional>

#include "platform/kit/files/file.h"
#include "platform/kit/files/image_file.h"

namespace kit {

/// Nothing when the file is of another format. Pages that were appended to the first are found too.
std::optional<ImageFile> OpenBmp(const std::shared_ptr<const File>& file);

}  // namespace kit
