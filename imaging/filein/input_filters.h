#pragma once

#include <cstdint>
#include <string_view>

#include "platform/kit/messages.h"

/// Input filters are the drivers of the kit that read image files.
namespace imaging {

/// Loads them all afresh, or none. Returns 0 or the kit's code.
[[nodiscard]] int16_t LOADINPUTFILTERS();
void UNLOADINPUTFILTERS();

/// Finds a filter that takes the file, loading the filters if need be. On success `filter` reads the file until it is
/// disconnected. The two words are passed on to the kit.
[[nodiscard]] kit::Status OPENIMAGEFILE(PIXDRVHANDLESTRUC*& filter, std::string_view path, uint16_t lowWord,
                                        uint16_t highWord);

}  // namespace imaging
