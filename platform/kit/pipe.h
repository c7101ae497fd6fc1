#pragma once

#include <string_view>
#include <vector>

#include "platform/kit/converters.h"
#include "platform/kit/packager.h"

namespace kit {

/// Converters, and the packager behind them.
class Pipe {
public:
    /// Throws an Error when a name is unknown or the packager is not the last.
    explicit Pipe(std::string_view text);

    /// Throws an Error when a driver cannot take what the one before it gives.
    void Run(CodedPage page, const PackagerTags& tags) const;

private:
    std::vector<Converter> converters_;
};

}  // namespace kit
