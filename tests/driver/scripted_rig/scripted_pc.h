#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "driver/core/tasks/states.h"
#include "tests/driver/support/fax_pc.h"

namespace support {

/// What the scripted back end will do, and what it has been asked.
struct Script {
    struct Outcome {
        formats::Status status = formats::Status::Ok;
        uint32_t pagesSent = 0;
    };
    struct Arrival {
        driver::Received::Kind kind;
        formats::Bytes bytes;
    };
    struct Call {
        uint8_t line;
        std::string phoneNumber;
        pc::Time at;
        std::vector<Page> pages;
        std::vector<formats::Bytes> rawPages;
    };

    std::deque<Outcome> outcomes;  ///< Of the next calls. Without any, a call succeeds.
    std::deque<Arrival> arrivals;  ///< What `ReceiveData` reports.
    bool boardsWork = true;
    bool lineReady = true;
    bool callsEnd = true;
    driver::StateHandler polledReception = driver::TaskReceiveDcx;

    std::vector<Call> calls;
    /// The states that called the back end, each once for a run of calls.
    std::vector<driver::StateHandler> callers;
    std::vector<formats::Bytes> binaryFiles;
    int shutdowns = 0;
    int restarts = 0;
    int receivesAfterSend = 0;
};

/// A base class, so that the clock is there before the PC.
struct OwnClock {
    pc::Clock ownClock;
};

/// A PC whose driver has a back end without boards. It converts as the real ones do, and then follows its script.
class ScriptedPc : private OwnClock, public FaxPc {
public:
    explicit ScriptedPc(const pc::Equipment& equipment = {.switchedOnAt = kAfternoon});
    /// The same drive in a PC that has been switched on anew, as after a stop. The other one must be gone.
    ScriptedPc(const pc::Equipment& equipment, std::shared_ptr<ScratchDirectory> usedDrive);

    /// Writes TEST.INI with these further [system] lines, and that many lines which send and receive.
    void Configure(std::string_view system = "", size_t lines = 1);
    int Run(std::string_view commandLine = "") { return FaxPc::Run(backEnd, commandLine); }
    /// Configures and installs, and waits until sending is allowed. Throws if the driver does not stay.
    void Install(std::string_view system = "", std::string_view commandLine = "/L", size_t lines = 1);

    /// Submits the task and waits for its log entry.
    ControlFile Complete(const ControlFile& task);
    /// Has a call come in on line 0 that brings these arrivals, and waits until the line is done with it.
    void Receive(driver::StateHandler state, std::deque<Script::Arrival> arrivals);
    /// Hands a line to a state, as a back end does.
    void Enter(driver::StateHandler state, size_t line = 0);
    /// Fails each such call on a file whose path ends so, once `spared` of them have gone through.
    void FailFrom(dos::FileCall call, const std::string& pathEnd, int spared = 0,
                  dos::Error error = dos::Error::AccessDenied);

    driver::LineRecord& Line(size_t number = 0) { return *resident->lines.at(number); }
    pc::Time now() const { return pc.clock.now(); }

    Script script;
    driver::BackEnd backEnd;

private:
    void MakeBackEnd();
};

}  // namespace support
