#pragma once

#include <memory>
#include <optional>

#include "platform/kit/files/file.h"
#include "platform/kit/files/image_file.h"

namespace kit {

/// Nothing when the file is of another format.
std::optional<ImageFile> OpenTiff(const std::shared_ptr<const File>& file);

}  // namespace kit
