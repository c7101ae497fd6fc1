#pragma once

#include <memory>
#include <optional>

#include "platform/kit/files/file.h"
#include "platform/kit/files/image_file.h"

namespace kit {

/// Nothing when the file is of another format. One-bit pages that were appended to the first are found too.
std::optional<ImageFile> OpenPcx(const std::shared_ptr<const File>& file);

/// Nothing when the file is of another format.
std::optional<ImageFile> OpenDcx(const std::shared_ptr<const File>& file);

}  // namespace kit
