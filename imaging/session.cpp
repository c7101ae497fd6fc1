/*
 * Holds the one current session and brings up or takes down what it depends on: the kit, the
 * registry, the input filters, an environment and two drivers. Opening replaces the current
 * session, and closing stops these parts only after a start that returned 0.
 */
#include "imaging/session.h"

#include <optional>

#include "imaging/autopipe/registry.h"
#include "imaging/filein/input_filters.h"
#include "platform/kit/driver_manager.h"
#include "platform/kit/image_library.h"

namespace imaging {
namespace {

std::optional<IMAGESESSION> current;

// The first negative status skips all later steps and is the one returned.
kit::Status Start(IMAGESESSION& session) {
    kit::Status status = kit::StartKit();
    if (status >= 0) status = kit::StartImageLibrary();
    if (status >= 0) status = BuildRegistry();
    if (status >= 0) status = LOADINPUTFILTERS();
    if (status >= 0) status = kit::PIXMENVNEW(session.environment);
    if (status >= 0) status = kit::LoadDriver("PIXMISIS", session.pixmIsis);
    if (status >= 0) status = kit::LoadDriver("FROMPIXM", session.fromPixm);
    return status;
}

// Goes through the steps of Start in reverse, so that nothing is stopped while something started
// after it is still up.
void Stop(IMAGESESSION& session) {
    kit::UnloadDriver(session.fromPixm);
    kit::UnloadDriver(session.pixmIsis);
    kit::PIXMENVFREE(session.environment);
    UNLOADINPUTFILTERS();
    FreeRegistry();
    kit::StopImageLibrary();
    kit::StopKit();
}

}  // namespace

kit::Status OpenSession() {
    // The session is in place before Start runs and stays after a failure, so there is a message
    // to report into.
    current = IMAGESESSION{};
    current->status = Start(*current);
    return current->status;
}

void CloseSession() {
    if (current && current->status == 0) Stop(*current);
    current.reset();
}

IMAGESESSION* CurrentSession() { return current ? &*current : nullptr; }

}  // namespace imaging
