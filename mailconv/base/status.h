#pragma once

#include <cstdint>
#include <exception>

namespace mailconv {

/// The library's own codes. Those of the memory library are passed on as they are.
enum class Status : uint16_t {
    Ok = 0,
    SeekFailed = 257,
    OpenFailed = 259,
    NoMemory = 263,
    CreateFailed = 264,
    ReadFailed = 265,
    WriteFailed = 302,
    BadStreamHeader = 0x602,
    BadRecord = 13105,  ///< A record that contradicts itself or stands where it cannot be served.
    PathTooLong = 13106,
    TooMuchOutput = 13107,
    BadSeekOrigin = 13224,
    RecordRefused = 0xFFFF,  ///< -1: the item stream cannot take this record.
};

/// Every failure ends the conversion, so it travels as an exception; what was held lets go on the way.
struct Failure {
    Status status;
};

[[noreturn]] inline void Fail(Status status) { throw Failure{status}; }

inline void Check(Status status) {
    if (status != Status::Ok) Fail(status);
}

/// Runs `action` and answers how it ended.
template <typename Action>
[[nodiscard]] Status Attempt(Action action) {
    try {
        action();
        return Status::Ok;
    } catch (const Failure& failure) {
        return failure.status;
    } catch (const std::exception&) {
        return Status::NoMemory;
    }
}

}  // namespace mailconv
