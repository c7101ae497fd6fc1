#pragma once

#include <optional>

#include "platform/kit/core/page.h"
#include "platform/kit/driver.h"
#include "platform/kit/packager.h"

namespace kit {

/// FROMPIXM: gives an image as one-bit raster data. It scales, then turns, then pads, as its tags say.
class ImageSource : public Driver {
    /// Linking an image resets them all.
    struct Settings {
        uint16_t image = 0;
        uint16_t pipe = 0;
        int32_t photometric = photometric::kWhiteIsZero;
        int32_t orientation = kUpright;
        Rational xScale{1, 1};
        Rational yScale{1, 1};
        bool padToBox = false;
        int32_t width = 0;
        int32_t length = 0;
        PackagerTags packager;
    };

    void OpenSource(const char* request, uint32_t word) override;
    void RunSource() override;
    bool Serve(const Request& request) override;

    std::optional<int32_t> Get(uint16_t tag) const;
    std::optional<Rational> GetRational(uint16_t tag) const;
    bool Set(uint16_t tag, int32_t value);
    bool SetPointer(uint16_t tag, intptr_t pointer);
    bool SetRational(uint16_t tag, Rational value);

    Settings settings_;
};

}  // namespace kit
