#pragma once

#include <string>

#include "platform/kit/messages.h"

namespace kit {

/// What stands behind a PIXDRVHANDLESTRUC of the kit's own. Whatever a driver does not override, it refuses.
class Driver {
public:
    Driver() = default;
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;
    virtual ~Driver() = default;

    PIXDRVHANDLESTRUC Record() { return {Entry, this}; }

    /// These two fail with a status of the second form. Its low half is 0: the detail is kept as a text.
    Status Open(const char* request, uint32_t word);
    Status Run();
    const std::string& lastDetail() const { return lastDetail_; }

protected:
    struct Request {
        Message message;
        int16_t index;
        uint16_t tag;
        intptr_t value;

        /// What the value points to.
        template <typename T>
        T& Target() const {
            return *reinterpret_cast<T*>(value);
        }
    };

    virtual void OpenSource(const char* request, uint32_t word);
    virtual void RunSource();
    /// False when the driver knows no such message or tag.
    virtual bool Serve(const Request& request);

private:
    static Status Entry(void* handle, Message message, int16_t index, uint16_t tag, intptr_t value);

    std::string lastDetail_;
};

}  // namespace kit
