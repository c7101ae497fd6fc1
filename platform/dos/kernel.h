#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "formats/date_time.h"
#include "platform/pc/pc.h"

namespace dos {

constexpr uint8_t kCriticalErrorInterrupt = 0x24;
constexpr uint8_t kIdleInterrupt = 0x28;

/// What a critical error handler answers in AL.
constexpr uint8_t kIgnoreCriticalError = 0;
constexpr uint8_t kFailCriticalError = 3;

/// Extended error codes.
enum class Error : uint8_t {
    None = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidHandle = 6,
    NotSameDevice = 17,
    // These four are critical: DOS asks the handler of INT 24h what to do.
    DriveNotReady = 21,
    WriteFault = 29,
    ReadFault = 30,
    GeneralFailure = 31,
    EndOfFile = 38,
    DiskFull = 39,
};

/// A program is known by the segment of its program segment prefix.
using Psp = uint16_t;

struct Version {
    int major = 5;
    int minor = 0;
    // clang-tidy 14 takes the 0 that a defaulted <=> is compared with for a null pointer.
    auto operator<=>(const Version&) const = default;  // NOLINT(modernize-use-nullptr)
};

/// What the NetWare shell answers. A server may count its years from 1900 or keep only their last two digits.
struct ServerTime {
    uint8_t year, month, day, hour, minute, second, dayOfWeek;
};

/// DOS apart from its files: programs and their memory, vectors, the console and the calendar.
class Kernel {
public:
    explicit Kernel(pc::Pc& machine);
    Kernel(const Kernel&) = delete;
    Kernel& operator=(const Kernel&) = delete;

    /// Marks DOS as busy for a scope, and takes the time of one call.
    class Call {
    public:
        explicit Call(Kernel& kernel);
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
        ~Call() { --kernel_.inDos_; }

    private:
        Kernel& kernel_;
    };

    /// Loads a program above all that are resident, and makes it the current one.
    Psp StartProgram();
    /// The current program ends, and the shell is current again. It keeps that much memory, if any, until `FreeMemory`.
    void EndProgram(uint16_t residentParagraphs = 0);
    void FreeMemory(Psp program);
    /// The first segment that no resident program holds.
    uint16_t FirstFreeSegment() const;

    Psp GetPsp();
    void SetPsp(Psp program);
    /// For DOS's own use: it takes no time.
    Psp currentProgram() const { return current_; }

    /// Gives the current program a larger handle table.
    void SetHandleCount(size_t count) { handleCounts_[current_] = count; }
    size_t HandleCount() const;

    pc::Vector GetVector(uint8_t number);
    void SetVector(uint8_t number, pc::Vector vector);

    void WriteConsole(std::string_view text);
    formats::DateTime GetDateTime();
    std::optional<ServerTime> GetServerDateTime();

    /// One turn of DOS's wait for a key: it issues INT 28h.
    void Idle();

    /// Asks the handler of INT 24h. True when it wants the error ignored.
    bool RaiseCriticalError();

    uint8_t inDos() const { return inDos_; }
    uint8_t criticalError() const { return criticalError_; }

    pc::Pc& pc;
    Version version;
    std::map<std::string, std::string> environment;
    std::string screen;                           ///< All that has been written to the console.
    std::function<ServerTime()> fileServerClock;  ///< Empty without a NetWare shell.

private:
    Psp current_;
    std::map<Psp, uint16_t> resident_;  // paragraphs kept
    std::map<Psp, size_t> handleCounts_;
    uint8_t inDos_ = 0;
    uint8_t criticalError_ = 0;
    pc::InterruptHandler failCriticalError_;
};

/// Makes another program the current one for a scope, as resident code must before it uses its own files.
class PspSwitch {
public:
    PspSwitch(Kernel& kernel, Psp program) : kernel_(kernel), previous_(kernel.GetPsp()) { kernel_.SetPsp(program); }
    PspSwitch(const PspSwitch&) = delete;
    PspSwitch& operator=(const PspSwitch&) = delete;
    ~PspSwitch() { kernel_.SetPsp(previous_); }

private:
    Kernel& kernel_;
    Psp previous_;
};

}  // namespace dos
