#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "platform/boards/exchange/frames.h"
#include "platform/pc/clock.h"

namespace boards {

class TelephoneLine;

/// Carries calls between any of its lines.
class Exchange {
public:
    explicit Exchange(pc::Clock& clock) : clock_(clock) {}

    /// Line 0 is 5550100, line 1 is 5550101, and so on.
    static std::string NumberOf(int line);

    /// Cuts the line's call off, if it is in one. Both ends hear the other hang up.
    void DropCall(int line);

private:
    friend class TelephoneLine;

    pc::Clock& clock_;
    std::map<int, TelephoneLine*> lines_;
};

enum class CallOutcome { Answered, Busy, NoAnswer };

/// What hangs on a telephone line. It is called only from the clock's alarms, never from within its own calls.
class Station {
public:
    /// Once for each ring, counted from 1, with the digits that were dialled after the line's number.
    virtual void OnRing(int ring, const std::string& didDigits) = 0;
    /// The end of its own `Dial`. After any outcome but `Answered` the line is free again.
    virtual void OnCallOutcome(CallOutcome outcome) = 0;
    virtual void OnFrame(const Frame& frame) = 0;
    /// All that it sent has reached the other end.
    virtual void OnSent() = 0;
    /// The other end has gone, in the call or while this one was ringing. The line is free again.
    virtual void OnHangUp() = 0;

protected:
    ~Station() = default;
};

/// A station's connection to the exchange. It is busy from its `Dial`, or from its first ring, to the end of the call.
class TelephoneLine {
public:
    TelephoneLine(Exchange& exchange, int number, Station& station);
    TelephoneLine(const TelephoneLine&) = delete;
    TelephoneLine& operator=(const TelephoneLine&) = delete;
    ~TelephoneLine();

    /// Ends any call first, also one that is only ringing here. What stands before a line's number is ignored.
    void Dial(std::string_view dialString, pc::Time patience = std::chrono::seconds(45));
    /// False when nobody is ringing any more.
    bool Answer();
    /// Frames cross in order, each in its line time. Outside a call they are lost, as are those in flight at its end.
    void Send(Frame frame);
    void HangUp();

    bool ringing() const { return state_ == State::Ringing; }
    bool connected() const { return state_ == State::Connected; }

private:
    friend class Exchange;
    enum class State { Free, Calling, Ringing, Connected, LeftAlone };

    void Reach(const std::string& digits, pc::Time patience);
    void Ring(int ring, const std::string& didDigits);
    void GiveUpAfter(pc::Time delay, CallOutcome outcome);
    void SendNext();
    pc::Time LineTime(const Frame& frame) const;
    void BeLeftAlone();
    void Clear();

    Exchange& exchange_;
    int number_;
    Station& station_;
    State state_ = State::Free;
    TelephoneLine* peer_ = nullptr;
    int bitsPerSecond_ = Hello{}.bitsPerSecond;
    std::deque<Frame> outgoing_;
    pc::Alarm signalling_;
    pc::Alarm sending_;
};

}  // namespace boards
