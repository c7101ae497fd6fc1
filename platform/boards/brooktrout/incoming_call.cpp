/*
 * Plays the answering side of a fax call. OnCommand leads the host either straight to the answer
 * or there by way of two signals and the dialled digits. Meanwhile OnFrame and OnHangUp collect
 * what comes from the line, and Report turns it into events once the step is Receiving. An offered
 * block halts Report until HandBlockOver has passed it on, which is what keeps the events in step
 * with the data.
 */
#include <deque>
#include <utility>

#include "platform/boards/brooktrout/activities.h"

namespace boards::brooktrout {
namespace {

using namespace std::chrono_literals;

// A key's position is its tone number: 'A' is 0, '1' is 1, '0' is 10 and '#' is 12.
constexpr std::string_view kKeysByTone = "A1234567890*#BCD";
constexpr pc::Time kSignalTime = 300ms;
constexpr pc::Time kToneTime = 150ms;

/// Answers, and receives a document. The host hears of all that arrives in its order, a block at a time, so the end of
/// a page or of the call is reported only when it has taken the data before that.
class IncomingCall final : public Activity {
public:
    IncomingCall(ChannelParts& parts, std::string didDigits) : parts_(parts), didDigits_(std::move(didDigits)) {}

    bool OnCommand(const Command& command) override {
        const bool answers = command == Command{Command::Answer, 1, {3}};
        switch (step_) {
            case Step::Taken:
                return answers ? Answer() : command == Command{Command::Signal, 1} && Signal(Step::Signalled);
            case Step::Signalled: return command == Command{Command::Signal, 2} && Signal(Step::SignalledTwice);
            case Step::SignalledTwice: return command == Command{Command::ListenForTones, 1} && ReportTones();
            case Step::Listening: return command == Command{Command::ListenForTones, 0} && Enter(Step::Routed);
            case Step::Routed: return answers && Answer();
            case Step::Answered: return command == Command{Command::Receive, 2} && Greet();
            case Step::BlockOffered:
                // The host must have read the offer before this command began. That check comes
                // first, so a command sent too early moves no data.
                return command == Command{Command::BlockRead} && parts_.port.ReadSinceAsked(Event::BlockReady) &&
                       HandBlockOver();
            default: return false;
        }
    }

    void OnFrame(const Frame& frame) override {
        // The start of a file is not expected from a caller: the call is dropped, but frames that
        // came before it are still reported.
        if (std::holds_alternative<FileStart>(frame)) {
            parts_.telephone.HangUp();
            return OnHangUp();
        }
        arrived_.push_back(frame);
        Report();
    }

    void OnHangUp() override {
        ended_ = true;
        Report();
    }

private:
    enum class Step { Taken, Signalled, SignalledTwice, Listening, Routed, Answered, Receiving, BlockOffered, Over };

    bool Enter(Step step) {
        step_ = step;
        return true;
    }

    // Whoever rings after the announced caller has gone is not picked up in its place.
    void GoOffHook() {
        // Signal may have picked up already, hence the look at connected(). If picking up fails,
        // the host learns it as CallEnded once it starts to receive.
        if (!ended_ && !parts_.telephone.connected()) ended_ = !parts_.telephone.Answer();
    }

    bool Signal(Step next) {
        GoOffHook();
        parts_.port.Post({Event::SignalDone}, kSignalTime);
        return Enter(next);
    }

    bool ReportTones() {
        pc::Time delay{};
        for (const char key : parts_.fitting.digitsAsTones ? didDigits_ : "") {
            // The delays add up, so the tones come 150 ms apart. The limit lets 33 of them
            // through, the last at 4.95 s.
            if ((delay += kToneTime) < 5s) parts_.port.Post({Event::Tone, kKeysByTone.find(key)}, delay);
        }
        return Enter(Step::Listening);
    }

    bool Answer() {
        GoOffHook();
        return Enter(Step::Answered);
    }

    bool Greet() {
        parts_.SayHello();
        return GoOnReceiving();
    }

    bool GoOnReceiving() {
        step_ = Step::Receiving;
        Report();
        return true;
    }

    // Goes on until a block is offered, the call is over or nothing is left to tell. With blocks
    // of 512 bytes, 700 bytes and then a page end give a full block, a second one with 188 bytes
    // of data, and only then PageEnded.
    void Report() {
        while (step_ == Step::Receiving) {
            // With an empty queue and the call still up, more data may follow, so a part block
            // waits.
            const bool dataEndHere = arrived_.empty() ? ended_ : !std::holds_alternative<Data>(arrived_.front());
            if (data_.size() >= parts_.settings.blockSize || (dataEndHere && !data_.empty())) {
                OfferBlock();
            } else if (!arrived_.empty()) {
                ReportFrame(arrived_.front());
                // ReportFrame works on a reference into the queue, so the frame is removed only
                // afterwards.
                arrived_.pop_front();
            } else if (ended_) {
                parts_.port.Post({Event::CallEnded});
                step_ = Step::Over;
            } else {
                return;
            }
        }
    }

    void ReportFrame(const Frame& frame) {
        if (const auto* data = std::get_if<Data>(&frame)) {
            formats::Append(data_, data->bytes);
        } else if (const auto* hello = std::get_if<Hello>(&frame)) {
            remoteId_ = hello->stationId;
            parts_.ReportRemoteId(remoteId_, false);
        } else if (const auto* page = std::get_if<PageStart>(&frame)) {
            parts_.ReportRemoteId(remoteId_, page->fine);
        } else if (std::holds_alternative<PageEnd>(frame)) {
            parts_.port.Post({Event::PageEnded});
            // The sender gets its confirmation only after the host has taken all data of the page,
            // because Report comes to this frame last.
            parts_.telephone.Send(Confirmation{});
        }
    }

    // Needs at least blockSize bytes in data_, which OfferBlock sees to by filling up with zeros.
    formats::ByteView NextBlock() const { return formats::ByteView(data_).first(parts_.settings.blockSize); }

    void OfferBlock() {
        if (data_.size() < parts_.settings.blockSize) data_.resize(parts_.settings.blockSize);
        // With DMA just the event goes out here, and the bytes move in HandBlockOver; otherwise
        // they wait behind the data port.
        if (parts_.settings.dma) {
            parts_.port.Post({Event::BlockReady});
        } else {
            parts_.port.Offer(NextBlock(), {Event::BlockReady});
        }
        step_ = Step::BlockOffered;
    }

    bool HandBlockOver() {
        if (parts_.settings.dma ? !parts_.DeliverByDma(NextBlock()) : !parts_.port.OfferWasRead()) return false;
        data_.erase(data_.begin(), data_.begin() + std::ssize(NextBlock()));
        // Posted before Report resumes, so it precedes whatever the following frames bring.
        parts_.port.Post({Event::BlockTaken});
        return GoOnReceiving();
    }

    ChannelParts& parts_;
    std::string didDigits_;
    std::string remoteId_;
    Step step_ = Step::Taken;
    bool ended_ = false;
    std::deque<Frame> arrived_;
    formats::Bytes data_;
};

}  // namespace

std::unique_ptr<Activity> StartIncomingCall(ChannelParts& parts, std::string didDigits) {
    return std::make_unique<IncomingCall>(parts, std::move(didDigits));
}

}  // namespace boards::brooktrout
