#pragma once

#include "imaging/errors.h"
#include "platform/kit/messages.h"

/// The text of a failure goes into the session's message. Without a session it goes nowhere.
namespace imaging {

/// Reports one of the library's own codes, and returns it.
IMAGEERROR LOADERRORTEXT(IMAGEERROR id);

/// Reports a negative status, with the detail that `driver` knows if it is given. Returns its code, or 0 for any other.
IMAGEERROR REPORTKITERROR(const PIXDRVHANDLESTRUC* driver, kit::Status status);

}  // namespace imaging
