#pragma once

#include "assets/brimble.h"

namespace assets {

/// Null outside every `AssetBlock`.
AssetBlock* CurrentBlock();

}  // namespace assets
