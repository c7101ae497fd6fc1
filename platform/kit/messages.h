#pragma once

#include <cstdint>
#include <optional>

#include "platform/kit/core/status.h"
#include "platform/kit/core/tags.h"

namespace kit {

/// What a driver can be told. The comments say what the value of each message is.
enum class Message : uint16_t {
    Connect = 272,           ///< A pointer to the PipeHandle that takes the output, or 0 to disconnect.
    Get = 784,               ///< A pointer to an int32_t that receives the tag's value.
    GetRational = 785,       ///< A pointer to a Rational that receives it.
    SetPointer = 800,        ///< The pointer.
    Set = 801,               ///< The number.
    SetRational = 802,       ///< A pointer to a Rational.
    BeginNegotiation = 835,  ///< 0.
    EndNegotiation = 837,    ///< 0.
    CountChoices = 1040,     ///< A pointer to an int16_t that receives the number of values that the tag can take.
    GetChoice = 1041,        ///< A pointer to an int32_t that receives the choice with the message's index.
};

/// Indexes for GetChoice that give the ends of a tag's range.
constexpr int16_t kUpperEnd = -2;
constexpr int16_t kLowerEnd = -1;

}  // namespace kit

/// A loaded driver. Its entry takes messages, and returns 0 when it served one.
struct PIXDRVHANDLESTRUC {
    kit::Status (*entry)(void* handle, kit::Message message, int16_t index, uint16_t tag, intptr_t value);
    void* handle;
};

namespace kit {

/// The packager calls it before it writes a page, to be given tags 282 and 283.
using ResolutionCallback = int16_t (*)(PIXDRVHANDLESTRUC* packager, intptr_t context);

inline Status Send(const PIXDRVHANDLESTRUC& driver, Message message, uint16_t tag = 0, intptr_t value = 0,
                   int16_t index = 0) {
    return driver.entry != nullptr ? driver.entry(driver.handle, message, index, tag, value) : kBadHandle;
}

template <typename T>
Status SendPointer(const PIXDRVHANDLESTRUC& driver, Message message, uint16_t tag, T* pointer, int16_t index = 0) {
    return Send(driver, message, tag, reinterpret_cast<intptr_t>(pointer), index);
}

/// Nothing when the message fails.
template <typename T>
std::optional<T> Ask(const PIXDRVHANDLESTRUC& driver, Message message, uint16_t tag, int16_t index = 0) {
    T answer{};
    return SendPointer(driver, message, tag, &answer, index) == 0 ? std::optional(answer) : std::nullopt;
}

inline std::optional<int32_t> GetTag(const PIXDRVHANDLESTRUC& driver, uint16_t tag) {
    return Ask<int32_t>(driver, Message::Get, tag);
}

inline void SetTag(const PIXDRVHANDLESTRUC& driver, uint16_t tag, int32_t value) {
    Send(driver, Message::Set, tag, value);
}

inline void SetRational(const PIXDRVHANDLESTRUC& driver, uint16_t tag, Rational value) {
    SendPointer(driver, Message::SetRational, tag, &value);
}

inline void Disconnect(const PIXDRVHANDLESTRUC& driver) { Send(driver, Message::Connect); }

}  // namespace kit
