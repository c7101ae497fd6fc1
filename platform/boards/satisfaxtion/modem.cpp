/*
 * Runs one fax call for the board, between the host's job and the telephone line. Both ends
 * exchange a Hello, which settles who sends; then frames leave job.outgoing one at a time, or
 * arrive in job.incoming for the host to read. Progress comes from line events and from the host's
 * own calls, and a watchdog ends a call in which neither happens. A finished call stays in
 * Stage::Over until a reset, so a new call needs a new configuration.
 */
#include "platform/boards/satisfaxtion/modem.h"

namespace boards::satisfaxtion {
namespace {

using namespace std::chrono_literals;

constexpr pc::Time kGoingOffHook = 500ms;
constexpr pc::Time kLongestSilence = 90s;

// The first byte of the status.
constexpr uint8_t kLineInUse = 0x01;
constexpr uint8_t kNormalResolution = 0x02;
constexpr uint8_t kRemoteWillSend = 0x04;
constexpr uint8_t kFileTransfer = 0x10;
constexpr uint8_t kNoDataNow = 0x40;
constexpr uint8_t kOccupied = 0x80;
// The second, beside the phase.
constexpr uint8_t kAboutToAnswer = 0x40;

}  // namespace

void Modem::Reset() {
    // Must come first: in a call it sets the stage to Over and starts the watchdog, both of which
    // the lines below undo.
    HangUp();
    answering_.Cancel();
    watchdog_.Cancel();
    job = {};
    call_ = {};
}

void Modem::Cancel() {
    Reset();
    // Neither Idle nor in a call, so the modem refuses to dial or answer until the next Reset.
    call_.stage = Stage::Cancelled;
}

void Modem::Dial(std::string_view dialString) {
    Require(job.configured && job.direction != Direction::None, "a dial before configuration");
    Require(call_.stage == Stage::Idle, "a second call without a new configuration");
    Enter(Stage::Dialling);
    // Zero leaves the line's own default patience, 45 seconds.
    if (settings.dialTimeout == 0) return line_.Dial(dialString);
    line_.Dial(dialString, std::chrono::seconds(settings.dialTimeout));
}

// The host's polling drives the call: it releases an owed confirmation, reports a held error and
// starts a waiting frame.
std::array<uint8_t, 4> Modem::ShowStatus() {
    // Only now is it certain that the host has put the page away.
    if (std::exchange(call_.confirmationOwed, false)) line_.Send(Confirmation{});
    ReportHeldError();

    uint8_t flags = InCall() ? kLineInUse | kOccupied : 0;
    if (call_.stage != Stage::Sending && !job.incoming.HasSomethingToRead()) flags |= kNoDataNow;
    if (!job.outgoing.fine || !job.incoming.fine()) flags |= kNormalResolution;
    if (job.outgoing.holdsFiles || job.incoming.holdsFiles()) flags |= kFileTransfer;
    // An answered caller may send although the host had prepared a document of its own. The phase
    // is tested because it outlasts the call, while the stage moves on to Over. Turning the job
    // round here means that the flag is shown once.
    if (job.direction == Direction::Send && call_.phase == static_cast<uint8_t>(Stage::Receiving)) {
        flags |= kRemoteWillSend;
        job.direction = Direction::Receive;
        job.outgoing = {};
    }
    const uint8_t progress = call_.phase | (line_.ringing() && WillAnswer() ? kAboutToAnswer : 0);
    const uint8_t room = job.outgoing.ShowRoom();
    // The page still arriving counts too: two whole pages and a third under way give 3.
    const size_t held = job.incoming.WholeParts() + (call_.stage == Stage::Receiving ? 1 : 0);
    SendNextFrame();
    return {flags, progress, room, static_cast<uint8_t>(held)};
}

void Modem::OnHostProgress() {
    if (call_.stage > Stage::Dialling && call_.stage <= Stage::Over) RestartWatchdog();
    SendNextFrame();
}

void Modem::EndPage() {
    if (job.direction == Direction::Send) {
        job.outgoing.EndPage();
    } else if (call_.stage != Stage::Over || !job.incoming.empty()) {
        // Only noted here; the next ShowStatus sends it.
        call_.confirmationOwed = job.incoming.EndPart();
    }
    OnHostProgress();
}

// Pages not yet read are lost, which is why OnHangUp holds its error back while there are any.
void Modem::Fail(CallError error) {
    if (call_.stalled) return;
    HangUp();
    job.incoming = {};
    call_.heldError.reset();
    mailbox_.Post({kErrorMessage, {static_cast<uint8_t>(error), 0}});
}

// A host that means to send but has supplied nothing yet is not disturbed by a call; one without a
// direction still answers.
bool Modem::WillAnswer() const {
    const bool hasNothingToSend = job.direction == Direction::Send && job.outgoing.empty();
    return call_.stage == Stage::Idle && settings.answerRings != 0 && !hasNothingToSend;
}

void Modem::OnRing(int ring, const std::string& didDigits) {
    if (!WillAnswer() || ring < settings.answerRings) return;
    // Shorter than the 4 s between rings, so the next ring does not put the answer off.
    answering_.Set(kGoingOffHook, [this, didDigits] { Answer(didDigits); });
}

void Modem::Answer(const std::string& didDigits) {
    // Asked again, because in the half second since the ring the host may have dialled or the
    // caller may have gone.
    if (!WillAnswer() || !line_.Answer()) return;
    job.digits = didDigits;
    call_.answered = true;
    mailbox_.Post({kIncomingCallMessage, {}});
    Enter(Stage::Greeting);
    SendHello();
}

void Modem::OnCallOutcome(CallOutcome outcome) {
    // The caller sends nothing yet; its Hello follows the answerer's, in OnHello.
    if (outcome == CallOutcome::Answered) return Enter(Stage::Greeting);
    Fail(outcome == CallOutcome::Busy ? CallError::Busy : CallError::NoAnswer);
}

void Modem::Enter(Stage stage) {
    call_.stage = stage;
    // HangUp changes the stage alone, so the status still tells how far a finished call had come.
    call_.phase = static_cast<uint8_t>(stage);
    // Dialling is already limited by the line's patience.
    if (stage != Stage::Dialling) RestartWatchdog();
}

void Modem::SendHello() {
    const bool sends = job.direction == Direction::Send;
    Transmit(Hello{.stationId = settings.stationId,
                   .bitsPerSecond = settings.bitsPerSecond,
                   .takesFiles = true,
                   .hasDocument = call_.answered && sends,
                   .wantsDocument = !call_.answered && !sends});
}

void Modem::OnFrame(const Frame& frame) {
    if (call_.stalled) return;
    RestartWatchdog();
    if (call_.stage == Stage::Receiving) return job.incoming.Add(frame);
    if (std::holds_alternative<Confirmation>(frame)) return OnConfirmation();
    if (const auto* hello = std::get_if<Hello>(&frame); hello != nullptr && call_.stage == Stage::Greeting) {
        OnHello(*hello);
    }
}

void Modem::OnHello(const Hello& remote) {
    job.remoteId = remote.stationId;
    const bool hasDocument = job.direction == Direction::Send;
    // The answerer sends only if it is polled, and otherwise receives, whatever its own job; the
    // caller goes by its job. A caller that polls an answerer without a document fails with
    // NothingToPoll.
    const bool sends = call_.answered ? remote.wantsDocument : hasDocument;
    const bool somethingToSend = sends ? hasDocument : call_.answered || remote.hasDocument;
    if (!somethingToSend) return Fail(CallError::NothingToPoll);
    if (sends && job.outgoing.holdsFiles && !remote.takesFiles) return Fail(CallError::RemoteTakesNoFiles);
    if (!call_.answered) SendHello();
    Enter(sends ? Stage::Sending : Stage::Receiving);
    // For a caller this does nothing yet, as its Hello is still on the line; OnSent then sends the
    // first frame.
    SendNextFrame();
}

void Modem::OnConfirmation() {
    const std::optional<PageEnd> page = std::exchange(call_.unconfirmed, std::nullopt);
    // The sender ends the call once its last page is confirmed; the stage is then Over and
    // SendNextFrame returns at once.
    if (page && !page->more) HangUp();
    SendNextFrame();
}

void Modem::OnSent() {
    call_.frameOnLine = false;
    RestartWatchdog();
    SendNextFrame();
}

void Modem::SendNextFrame() {
    if (call_.stage != Stage::Sending || call_.frameOnLine || call_.unconfirmed || call_.stalled) return;
    std::optional<Frame> frame = job.outgoing.Take();
    // The host has not supplied more yet; its next progress or status request tries again.
    if (!frame) return;
    if (const auto* end = std::get_if<PageEnd>(&*frame)) call_.unconfirmed = *end;
    Transmit(std::move(*frame));
}

void Modem::Transmit(Frame frame) {
    call_.frameOnLine = true;
    line_.Send(std::move(frame));
}

void Modem::OnHangUp() {
    if (!InCall() || call_.stalled) return;
    if (call_.stage != Stage::Receiving) return Fail(CallError::RemoteHungUp);
    HangUp();
    job.incoming.DropUnfinished();
    // If the caller goes during page 3, the host can still read pages 1 and 2, and hears of the
    // error only when they are gone.
    if (!job.incoming.hasLastPage()) call_.heldError = CallError::RemoteHungUp;
    ReportHeldError();
}

void Modem::ReportHeldError() {
    if (call_.heldError && job.incoming.empty()) Fail(*call_.heldError);
}

/// The board then answers no call, so that the host cannot miss the end of this one.
void Modem::HangUp() {
    // Leaves an idle or cancelled modem in its stage.
    if (!InCall()) return;
    line_.HangUp();
    call_.stage = Stage::Over;
    RestartWatchdog();
}

void Modem::RestartWatchdog() {
    watchdog_.Set(kLongestSilence, [this] { OnSilence(); });
}

void Modem::OnSilence() {
    if (InCall() || !job.incoming.empty()) {
        Fail(CallError::Silence);
        // Fail has emptied job.incoming, so the next silence takes the other branch and makes the
        // modem ready for calls again, unless the job was to send. In a stalled call Fail does
        // nothing, and the watchdog just runs on.
        RestartWatchdog();
    } else if (job.direction != Direction::Send) {
        // The host has overlooked a whole incoming call, and so will not set the board up again.
        Reset();
    }
}

}  // namespace boards::satisfaxtion
