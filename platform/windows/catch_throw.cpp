#include "platform/windows/catch_throw.h"

#include <exception>
#include <utility>

namespace win {
namespace {

thread_local const CatchFrame* innermost = nullptr;

/// No `std::exception`, so that handlers for those let it pass.
struct Thrown {
    const int16_t* buffer;
    int16_t code;
};

}  // namespace

struct CatchFrame {
    explicit CatchFrame(const int16_t* target) : buffer(target), outer(std::exchange(innermost, this)) {}
    CatchFrame(const CatchFrame&) = delete;
    CatchFrame& operator=(const CatchFrame&) = delete;
    ~CatchFrame() { innermost = outer; }

    const int16_t* buffer;
    const CatchFrame* outer;
    int exceptionsInFlight = std::uncaught_exceptions();
};

int16_t Catch(const CATCHBUF buffer, const std::function<void()>& work) {
    const CatchFrame frame(buffer);
    try {
        work();
        return 0;
    } catch (const Thrown& thrown) {
        if (thrown.buffer != buffer) throw;
        return thrown.code;
    }
}

bool IsCatching(const CATCHBUF buffer) {
    for (const CatchFrame* frame = innermost; frame; frame = frame->outer) {
        if (frame->buffer == buffer) return frame->exceptionsInFlight == std::uncaught_exceptions();
    }
    return false;
}

void Throw(const CATCHBUF buffer, int16_t code) { throw Thrown{buffer, code}; }

ThrowBarrier::ThrowBarrier() : hidden_(std::exchange(innermost, nullptr)) {}

ThrowBarrier::~ThrowBarrier() { innermost = hidden_; }

}  // namespace win
