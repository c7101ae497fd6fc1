#pragma once

#include <string_view>

#include "platform/kit/core/coded_page.h"

namespace kit {

/// A driver of a pipe that turns data of one compression into another.
struct Converter {
    std::string_view name;
    int32_t input;
    int32_t output;
    Bytes (*convert)(const CodedPage& page);
};

/// Throws an Error when the kit has no such driver.
const Converter& ConverterNamed(std::string_view name);

}  // namespace kit
