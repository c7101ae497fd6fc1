/*
 * Carries calls between lines with two alarms for each: signalling_ holds the one pending step of
 * a call's set-up or end, and sending_ times the front frame of outgoing_. A dialled call waits,
 * then rings the called line or ends as busy or unanswered. Once it is answered, frames queued at
 * either end reach the other's station in turn. The two lines point to each other through peer_
 * from the first ring, so an ending must clear both.
 */
#include "platform/boards/exchange/exchange.h"

#include <algorithm>

#include "formats/text.h"

namespace boards {
namespace {

using namespace std::chrono_literals;

constexpr int kFirstNumber = 5550100;

constexpr pc::Time kDialling = 2s;
constexpr pc::Time kHearingBusyTone = 2s;
constexpr pc::Time kBetweenRings = 4s;
constexpr pc::Time kSignalDelay = 100ms;
constexpr pc::Time kHelloTime = 2s;
constexpr pc::Time kControlFrameTime = 1s;

// "9,555-0101" becomes "95550101", so that pauses and punctuation cannot hide a line's number.
std::string KeysOf(std::string_view dialString) {
    std::string keys(dialString);
    std::erase_if(keys, [](char key) { return !formats::IsDigit(key) && key != '*' && key != '#'; });
    return keys;
}

}  // namespace

std::string Exchange::NumberOf(int line) { return std::to_string(kFirstNumber + line); }

void Exchange::DropCall(int line) {
    const auto found = lines_.find(line);
    if (found == lines_.end() || !found->second->connected()) return;
    found->second->HangUp();
    // HangUp tells only the other end; this lets the line's own station hear a hang-up too.
    found->second->BeLeftAlone();
}

TelephoneLine::TelephoneLine(Exchange& exchange, int number, Station& station)
    : exchange_(exchange), number_(number), station_(station), signalling_(exchange.clock_), sending_(exchange.clock_) {
    exchange_.lines_[number_] = this;
}

TelephoneLine::~TelephoneLine() {
    HangUp();
    exchange_.lines_.erase(number_);
}

void TelephoneLine::Dial(std::string_view dialString, pc::Time patience) {
    HangUp();
    state_ = State::Calling;
    signalling_.Set(kDialling, [this, digits = KeysOf(dialString), patience] { Reach(digits, patience); });
}

void TelephoneLine::Reach(const std::string& digits, pc::Time patience) {
    TelephoneLine* called = nullptr;
    size_t start = std::string::npos;
    for (const auto& [number, line] : exchange_.lines_) {
        if (const size_t found = digits.find(Exchange::NumberOf(number)); found < start) {
            called = line;
            start = found;
        }
    }
    if (called != nullptr && called->state_ != State::Free) return GiveUpAfter(kHearingBusyTone, CallOutcome::Busy);
    // Set even if no line was found, so that an unknown number ends like a call nobody takes.
    GiveUpAfter(patience, CallOutcome::NoAnswer);
    if (called == nullptr) return;
    peer_ = called;
    called->peer_ = this;
    called->state_ = State::Ringing;
    called->Ring(1, digits.substr(start + Exchange::NumberOf(called->number_).size()));
}

void TelephoneLine::Ring(int ring, const std::string& didDigits) {
    // Set before the station is told, because an answer from within OnRing must find this alarm to
    // cancel it.
    signalling_.Set(kBetweenRings, [this, ring, didDigits] { Ring(ring + 1, didDigits); });
    station_.OnRing(ring, didDigits);
}

void TelephoneLine::GiveUpAfter(pc::Time delay, CallOutcome outcome) {
    signalling_.Set(delay, [this, outcome] {
        // Frees this line and stops the other's ringing first, so that the station can dial again
        // at once.
        HangUp();
        station_.OnCallOutcome(outcome);
    });
}

bool TelephoneLine::Answer() {
    if (!ringing()) return false;
    signalling_.Cancel();
    state_ = peer_->state_ = State::Connected;
    peer_->signalling_.Set(kSignalDelay, [caller = peer_] { caller->station_.OnCallOutcome(CallOutcome::Answered); });
    return true;
}

void TelephoneLine::Send(Frame frame) {
    if (!connected()) return;
    if (const auto* hello = std::get_if<Hello>(&frame)) bitsPerSecond_ = hello->bitsPerSecond;
    outgoing_.push_back(std::move(frame));
    if (!sending_.IsSet()) SendNext();
}

void TelephoneLine::SendNext() {
    sending_.Set(LineTime(outgoing_.front()), [this] {
        const Frame frame = std::move(outgoing_.front());
        outgoing_.pop_front();
        // The next frame starts before OnFrame, which may end the call and must then find the
        // alarm to cancel. For the same reason connected() is checked again afterwards.
        if (!outgoing_.empty()) SendNext();
        peer_->station_.OnFrame(frame);
        if (connected() && outgoing_.empty()) station_.OnSent();
    });
}

pc::Time TelephoneLine::LineTime(const Frame& frame) const {
    if (const auto* data = std::get_if<Data>(&frame)) {
        // 1200 bytes take 1 s at 9600 bits per second, but 2 s if either end manages only 4800.
        return pc::Time(1s) * 8 * std::ssize(data->bytes) / std::min(bitsPerSecond_, peer_->bitsPerSecond_);
    }
    return std::holds_alternative<Hello>(frame) ? kHelloTime : kControlFrameTime;
}

// On a line that was just left alone, this also cancels the OnHangUp still to come.
void TelephoneLine::HangUp() {
    if (peer_ != nullptr) peer_->BeLeftAlone();
    Clear();
}

void TelephoneLine::BeLeftAlone() {
    Clear();
    state_ = State::LeftAlone;
    // Until this fires the line is not Free, and whoever dials it hears busy.
    signalling_.Set(kSignalDelay, [this] {
        state_ = State::Free;
        station_.OnHangUp();
    });
}

void TelephoneLine::Clear() {
    state_ = State::Free;
    peer_ = nullptr;
    outgoing_.clear();
    signalling_.Cancel();
    sending_.Cancel();
}

}  // namespace boards
