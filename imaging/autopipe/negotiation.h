#pragma once

#include <string>

#include "imaging/autopipe/tags.h"
#include "platform/kit/messages.h"

namespace imaging {

/// As FINDPIPE, from the output of a running source. Sets on it the choices that give the shortest chain.
[[nodiscard]] int16_t NegotiatePipe(const PIXDRVHANDLESTRUC& source, Tags wanted, std::string& text);

/// Whether the source's vertical resolution is half its horizontal one, as that of a normal-resolution fax is.
bool HasHalfVerticalResolution(const PIXDRVHANDLESTRUC& source);

}  // namespace imaging
