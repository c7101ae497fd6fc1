/*
 * Keeps one table of loaded input filters and finds one that accepts a given file. Opening loads
 * the table on first use, then tries the filter that last succeeded before the others. The filter
 * handed out points into this table, so unloading or reloading ends its use.
 */
#include "imaging/filein/input_filters.h"

#include <array>
#include <string>

#include "platform/kit/driver_manager.h"

namespace imaging {
namespace {

constexpr std::array kFilterNames{"F_PIXIF"};

std::array<PIXDRVHANDLESTRUC, kFilterNames.size()> filters{};
// Entries below this index are loaded. UNLOADINPUTFILTERS relies on it to release exactly those,
// also after a load that stopped halfway.
size_t loadedCount = 0;
size_t lastSuccessful = 0;

kit::Status OPENWITHFILTER(size_t index, PIXDRVHANDLESTRUC*& filter, std::string_view path, uint32_t word) {
    const kit::Status status = kit::OpenDriver(filters[index], std::string(",").append(path).c_str(), word);
    if (status == 0) {
        filter = &filters[index];
        lastSuccessful = index;
    }
    return status;
}

// Looks at the high half alone, so the low half may vary. OPENIMAGEFILE returns the bare code in
// place of such a status.
bool IsRefusal(kit::Status status) { return kit::HighHalf(status) == kit::kNotThisFormat; }

}  // namespace

int16_t LOADINPUTFILTERS() {
    UNLOADINPUTFILTERS();
    for (; loadedCount < filters.size(); ++loadedCount) {
        if (const int16_t failure = kit::LowHalf(kit::LoadDriver(kFilterNames[loadedCount], filters[loadedCount]))) {
            UNLOADINPUTFILTERS();
            return failure;
        }
    }
    return 0;
}

void UNLOADINPUTFILTERS() {
    for (size_t i = 0; i < loadedCount; ++i) {
        kit::Disconnect(filters[i]);
        kit::UnloadDriver(filters[i]);
    }
    loadedCount = 0;
}

kit::Status OPENIMAGEFILE(PIXDRVHANDLESTRUC*& filter, std::string_view path, uint16_t lowWord, uint16_t highWord) {
    if (loadedCount == 0) {
        if (const int16_t failure = LOADINPUTFILTERS()) return failure;
    }
    filter = nullptr;
    const uint32_t word = uint32_t{highWord} << 16 | lowWord;
    // Files tend to come in one format, so the filter that took the last one goes first.
    const size_t first = lastSuccessful;
    kit::Status status = OPENWITHFILTER(first, filter, path, word);
    // Only a refusal moves on to the next filter; success or another error ends the search.
    for (size_t i = 0; i < loadedCount && IsRefusal(status); ++i) {
        if (i != first) status = OPENWITHFILTER(i, filter, path, word);
    }
    return IsRefusal(status) ? kit::kNotThisFormat : status;
}

}  // namespace imaging
