#pragma once

#include "platform/kit/core/bitmap.h"
#include "platform/kit/core/page.h"

namespace kit {

/// Scales `page` to `size` and puts it at the top left of a white sheet, which cuts off what does not fit. A thin dark
/// line survives shrinking. Grey is scaled first and then comes down to one bit by error diffusion.
Bitmap RenderPage(const Page& page, Size size, Size sheetSize);

}  // namespace kit
