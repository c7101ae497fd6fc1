#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "platform/boards/exchange/exchange.h"
#include "platform/boards/satisfaxtion/mailbox.h"
#include "platform/boards/satisfaxtion/receive_buffer.h"
#include "platform/boards/satisfaxtion/transmit_buffer.h"

namespace boards::satisfaxtion {

/// The numbers that the board reports when a call fails.
enum class CallError : uint8_t {
    NoAnswer = 0x01,
    Busy = 0x0C,
    RemoteTakesNoFiles = 0x64,
    NothingToPoll = 0x65,
    RemoteHungUp = 0x67,
    Silence = 0x68,
};

/// Which way the host means to move data.
enum class Direction { None, Send, Receive };

/// The board's side of a call. Every call that does not end well ends with an error message, which the host meets
/// before any status that shows the call as over.
class Modem final : public Station {
public:
    Modem(pc::Clock& clock, Exchange& exchange, int number, Mailbox& mailbox)
        : mailbox_(mailbox), line_(exchange, number, *this), answering_(clock), watchdog_(clock) {}

    /// These last until the host changes them.
    struct Settings {
        std::string stationId;
        int bitsPerSecond = 9600;
        uint8_t dialTimeout = 0;  ///< Seconds. 0: as long as the exchange lets it ring.
        uint8_t answerRings = 0;  ///< 0: it does not answer.
    } settings;

    /// These are cleared by `Reset`.
    struct Job {
        bool configured = false;
        Direction direction = Direction::None;
        TransmitBuffer outgoing;
        ReceiveBuffer incoming;
        std::string remoteId;
        std::string digits;  ///< That the host has not fetched yet.
    } job;

    /// Ends any call and forgets it.
    void Reset();
    /// From now until the next `Reset` the board neither answers nor sends.
    void Cancel();
    void Dial(std::string_view dialString);
    std::array<uint8_t, 4> ShowStatus();

    /// The host has written or read data.
    void OnHostProgress();
    void EndPage();

    /// Hangs up and tells the host.
    void Fail(CallError error);
    /// The call stands still, with no error and no end, until the next `Reset`.
    void Stall() { call_.stalled = true; }

    bool cancelled() const { return call_.stage == Stage::Cancelled; }
    bool InCall() const { return call_.stage > Stage::Idle && call_.stage < Stage::Over; }

private:
    /// Up to `Receiving`, these are the phases that the status shows.
    enum class Stage { Idle, Dialling, Greeting, Sending, Receiving, Over, Cancelled };

    struct Call {
        Stage stage = Stage::Idle;
        uint8_t phase = 0;  // Stays after the call, for a host that was late to look.
        bool answered = false;
        bool stalled = false;
        bool frameOnLine = false;
        std::optional<PageEnd> unconfirmed;
        bool confirmationOwed = false;
        std::optional<CallError> heldError;  // Until the host has the pages that came whole.
    };

    void OnRing(int ring, const std::string& didDigits) override;
    void OnCallOutcome(CallOutcome outcome) override;
    void OnFrame(const Frame& frame) override;
    void OnSent() override;
    void OnHangUp() override;

    bool WillAnswer() const;
    void Answer(const std::string& didDigits);
    void Enter(Stage stage);
    void SendHello();
    void OnHello(const Hello& remote);
    void OnConfirmation();
    void SendNextFrame();
    void Transmit(Frame frame);
    void HangUp();
    void ReportHeldError();
    void RestartWatchdog();
    void OnSilence();

    Mailbox& mailbox_;
    TelephoneLine line_;
    pc::Alarm answering_;
    pc::Alarm watchdog_;
    Call call_;
};

}  // namespace boards::satisfaxtion
