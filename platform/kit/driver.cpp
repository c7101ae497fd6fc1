/*
 * Runs a driver's virtual methods behind status codes, so that their Errors do not reach the
 * caller as exceptions. Open and Run also keep the failure's text in lastDetail_, while messages
 * come in through the static Entry, which gets the object back from the handle.
 */
#include "platform/kit/driver.h"

namespace kit {

Status Driver::Open(const char* request, uint32_t word) {
    return JoinHalves(Attempt([&] { OpenSource(request, word); }, &lastDetail_), 0);
}

Status Driver::Run() {
    const int16_t code = Attempt([&] { RunSource(); }, &lastDetail_);
    return code == 0 ? kFinished : JoinHalves(code, 0);
}

void Driver::OpenSource(const char*, uint32_t) { throw Error(kBadRequest, "the driver is no source"); }

void Driver::RunSource() { throw Error(kBadRequest, "the driver feeds no pipe"); }

bool Driver::Serve(const Request&) { return false; }

Status Driver::Entry(void* handle, Message message, int16_t index, uint16_t tag, intptr_t value) {
    bool served = false;
    const int16_t code = Attempt([&] { served = static_cast<Driver*>(handle)->Serve({message, index, tag, value}); });
    // An Error's code goes first; a message that Serve declined becomes kBadRequest.
    return code != 0 || served ? code : kBadRequest;
}

}  // namespace kit
