#pragma once

#include <memory>
#include <optional>

#include "driver/core/config/install_failure.h"
#include "driver/core/config/settings.h"
#include "driver/core/queue/index_store.h"
#include "platform/dos/dos.h"

namespace driver {

/// Makes an empty store in the first place that the switches allow: expanded memory, a block at `residentEnd`, which
/// moves past it, or CHRONO.DAT.
[[nodiscard]] std::optional<InstallFailure> MakeIndexStore(dos::Dos& dos, uint16_t slots, const Settings& settings,
                                                           uint32_t& residentEnd, std::unique_ptr<IndexStore>& store);

}  // namespace driver
