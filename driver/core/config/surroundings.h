#pragma once

#include "driver/core/config/settings.h"
#include "platform/dos/dos.h"

namespace driver {

/// The cover labels of LANG.INI. A label whose line is missing, or has no line end, stays as it is.
void ReadLanguageFile(dos::Dos& dos, Settings& settings);

/// CASTMP and MODEMINI.
void ReadEnvironment(const dos::Dos& dos, Settings& settings);

}  // namespace driver
