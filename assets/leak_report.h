#pragma once

#include <span>

#include "assets/brimble.h"

namespace assets {

/// Shows, class by class, those of `records` that the running task made. Shows nothing when there are none.
void ReportLeaks(std::span<const _TAGMEMMAN> records);

}  // namespace assets
