#pragma once

#include "platform/kit/core/bitmap.h"
#include "platform/kit/core/page.h"

namespace kit {

/// Reads `page` into a bitmap of `size`. A thin dark line survives shrinking. Grey is scaled first and then comes down
/// to one bit by error diffusion.
Bitmap RenderPage(const Page& page, Size size);

}  // namespace kit
