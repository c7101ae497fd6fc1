#pragma once

#include <cstdint>

namespace formats {

/// The status of a queue event. The negative values, -(class * 256 + n), are also what a failed CAS call returns.
enum class Status : int16_t {
    Ok = 0,
    Pending = 1,
    Taken = 2,
    Connected = 3,
    Receiving = 4,
    Aborted = 5,
    LogoUnusable = -5,

    UnknownBoardCommand = -0x101,

    BadFunction = -0x201,
    NoCurrentEvent = -0x202,
    NotFound = -0x204,
    BadQueueType = -0x207,
    InProgress = -0x209,
    BadRequest = -0x20A,
    BadPhoneNumber = -0x281,
    BadDataFile = -0x282,
    TimeOut = -0x287,
    BoardRefused = -0x28A,

    NoAnswer = -0x401,
    DialFailed = -0x40A,
    Busy = -0x40C,
    NoFaxAnswered = -0x463,
    RemoteWillSend = -0x466,
    RemoteHungUp = -0x467,

    BadLineNumber = -0x501,
    LineNotActive = -0x502,
};
using CasErrorCode = Status;

constexpr bool IsError(Status status) { return static_cast<int16_t>(status) < 0; }

/// The status as a register holds it.
constexpr uint16_t StatusWord(Status status) { return static_cast<uint16_t>(status); }

constexpr CasErrorCode DosFailure(uint8_t extendedError) { return static_cast<CasErrorCode>(-(0x300 + extendedError)); }
constexpr CasErrorCode BoardFailure(uint8_t boardError) { return static_cast<CasErrorCode>(-(0x400 + boardError)); }

}  // namespace formats
