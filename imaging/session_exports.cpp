/*
 * Exports the session to callers: start, clean up, and fetch the text of the last failure.
 */
#include <cstring>

#include "imaging/glenrow.h"
#include "imaging/reporting.h"
#include "imaging/session.h"

using namespace imaging;

// GETIMAGEERRORMESSAGE is given no buffer size, so the longest message has to fit the agreed
// number of bytes.
static_assert(sizeof(IMAGESESSION::message) == kMessageBytes);

int32_t IMAGESTARTUP() {
    const kit::Status status = OpenSession();
    REPORTKITERROR(nullptr, status);
    return status;
}

int16_t IMAGECLEANUP() {
    CloseSession();
    return 0;
}

char* GETIMAGEERRORMESSAGE(char* buffer) {
    const IMAGESESSION* session = CurrentSession();
    // Without a session the caller gets an empty text.
    const char* message = session != nullptr ? session->message.data() : "";
    if (buffer != nullptr) std::memcpy(buffer, message, std::strlen(message) + 1);
    return buffer;
}

int16_t WEP(int16_t) { return 1; }
