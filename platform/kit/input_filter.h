#pragma once

#include <optional>

#include "platform/kit/driver.h"
#include "platform/kit/files/image_file.h"

namespace kit {

/// F_PIXIF: opens an image file and tells its format. Disconnecting it closes the file.
class InputFilter : public Driver {
    void OpenSource(const char* request, uint32_t word) override;
    bool Serve(const Request& request) override;

    std::optional<ImageFile> file_;
};

}  // namespace kit
