#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace kit {

/// 0 is success. A failure comes in one of two forms: a code sign-extended, or, from a driver, a code in the high half
/// with a detail in the low half.
using Status = int32_t;

constexpr int16_t kNotStarted = -4400;
constexpr int16_t kBadHandle = -4401;
constexpr int16_t kBadRequest = -4402;
constexpr int16_t kUnknownDriver = -4410;
constexpr int16_t kWrongData = -4411;
constexpr int16_t kCannotRead = -4450;
constexpr int16_t kCannotWrite = -4451;
constexpr int16_t kCannotAppend = -4452;
constexpr int16_t kNotThisFormat = -4453;
constexpr int16_t kDamaged = -4454;
constexpr int16_t kCutOff = -4455;
constexpr int16_t kTooLarge = -4456;
constexpr int16_t kUnsupported = -4457;
constexpr int16_t kNoMemory = -4500;
constexpr int16_t kNoPipe = -4501;
/// No failure: the page has gone through the pipe.
constexpr int16_t kFinished = -4522;

constexpr int16_t HighHalf(int32_t value) { return static_cast<int16_t>(value >> 16); }
constexpr int16_t LowHalf(int32_t value) { return static_cast<int16_t>(value); }
constexpr int32_t JoinHalves(int32_t high, int32_t low) { return high * 0x10000 + (low & 0xFFFF); }

/// The code of a failure in either form.
constexpr int16_t CodeOf(Status status) { return HighHalf(status) == -1 ? LowHalf(status) : HighHalf(status); }

const char* TextOf(int16_t code);

/// How a failure travels inside the kit. The kit's services turn it into a status.
struct Error : std::exception {
    explicit Error(int16_t errorCode, std::string errorDetail = {}) : code(errorCode), detail(std::move(errorDetail)) {}
    const char* what() const noexcept override { return TextOf(code); }

    int16_t code;
    std::string detail;
};

/// Runs `work` and returns the code of its failure, or 0. The failure's detail goes to `detail`.
template <typename Work>
[[nodiscard]] int16_t Attempt(Work work, std::string* detail = nullptr) {
    if (detail != nullptr) detail->clear();
    try {
        work();
        return 0;
    } catch (Error& error) {
        if (detail != nullptr) *detail = std::move(error.detail);
        return error.code;
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
}

}  // namespace kit
