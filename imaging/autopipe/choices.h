#pragma once

#include <optional>

#include "imaging/autopipe/tags.h"
#include "platform/kit/messages.h"

namespace imaging {

/// How many values the driver offers for the tag. With NoCompress, one compression.
std::optional<int16_t> TAGCHOICECOUNT(const PIXDRVHANDLESTRUC& source, uint16_t tag);

std::optional<int32_t> TagChoice(const PIXDRVHANDLESTRUC& source, uint16_t tag, int16_t index);

/// The source's position and size, which it may change when other tags are set. Any that it cannot tell is left out.
Tags SAVEPLACEMENTTAGS(const PIXDRVHANDLESTRUC& source);

/// Sets each tag that has changed back, as nearly as the source now allows.
void RESTOREPLACEMENTTAGS(const PIXDRVHANDLESTRUC& source, const Tags& saved);

}  // namespace imaging
