#pragma once

#include <string>
#include <string_view>

#include "driver/core/vocabulary.h"
#include "formats/date_time.h"

namespace driver {

/// A job's page header line, up to where the page number goes.
std::string BuildHeaderText(const ConfigImage& config, const DateTime& now, const ControlHeader& header,
                            std::string_view stationId);

/// What follows it on each page: "7 of 12" or "007/012".
std::string PageNumberText(const ConfigImage& config, uint32_t page, uint32_t totalPages);

}  // namespace driver
