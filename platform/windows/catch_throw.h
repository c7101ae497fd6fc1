#pragma once

#include <cstdint>
#include <functional>

/// `Throw` unwinds the stack as a C++ exception, so the objects on the way are destroyed as usual.
namespace win {

/// Names a place to throw to. Only its address counts.
using CATCHBUF = int16_t[9];

/// Runs `work`. Returns the code that was thrown to `buffer` meanwhile, or 0 when `work` returned.
[[nodiscard]] int16_t Catch(const CATCHBUF buffer, const std::function<void()>& work);

/// Whether a `Throw` to `buffer` would arrive: the running task is inside a `Catch` of it, and neither a
/// `ThrowBarrier` nor an exception that is already on its way lies between.
bool IsCatching(const CATCHBUF buffer);

/// Ends the innermost `Catch` of `buffer`, for which `IsCatching` must hold.
[[noreturn]] void Throw(const CATCHBUF buffer, int16_t code);

/// Hides the enclosing `Catch`es while it lives: for destructors, which no exception may leave.
class ThrowBarrier {
public:
    ThrowBarrier();
    ThrowBarrier(const ThrowBarrier&) = delete;
    ThrowBarrier& operator=(const ThrowBarrier&) = delete;
    ~ThrowBarrier();

private:
    const struct CatchFrame* hidden_;
};

}  // namespace win
