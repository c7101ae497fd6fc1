#pragma once

#include <array>
#include <cstdint>

#include "platform/kit/documents.h"
#include "platform/kit/messages.h"

namespace imaging {

struct IMAGESESSION {
    /// The text of the last failure.
    std::array<char, 256> message{};
    /// The result of the start.
    kit::Status status = 0;
    PIXDRVHANDLESTRUC fromPixm{};
    PIXDRVHANDLESTRUC pixmIsis{};
    kit::EnvironmentHandle environment = 0;
};

/// Starts the kit and makes a new session the current one, even if the start failed. Returns its status.
kit::Status OpenSession();
void CloseSession();

/// Null when none is open.
IMAGESESSION* CurrentSession();

}  // namespace imaging
