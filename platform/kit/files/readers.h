#pragma once

#include <string_view>

#include "platform/kit/files/image_file.h"

namespace kit {

/// Goes by the file's content, not by its name. Throws an Error when it is no image file that the kit can read.
ImageFile OpenImageFile(std::string_view path);

}  // namespace kit
