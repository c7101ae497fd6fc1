#pragma once

#include <cstdint>

/// 0 is success. A positive code is the library's own; a negative one is the kit's (platform/kit/core/status.h).
using IMAGEERROR = int16_t;

namespace imaging {

/// Each is also the id of its text.
constexpr IMAGEERROR kInvalidInput = 1;
constexpr IMAGEERROR kInvalidOutput = 2;
constexpr IMAGEERROR kUnknownFileType = 3;
constexpr IMAGEERROR kInvalidDatabase = 9;
constexpr IMAGEERROR kInvalidId = 10;
constexpr IMAGEERROR kNotEnoughMemory = 11;
constexpr IMAGEERROR kCannotCreateBitmap = 12;
constexpr IMAGEERROR kCannotRender = 13;

}  // namespace imaging
