/*
 * Plays the calling side of a fax call: commands from the host, frames from the line and the end
 * of each transmission move step_ on. AskForData posts Ready and enters the step that waits for
 * the reply, so a request and its answer belong together. A page runs through its announcement, a
 * resume, the data blocks, the page end and two ends of data. After the confirmation the cycle
 * starts again or the host is led to hang up.
 */
#include <utility>

#include "platform/boards/brooktrout/activities.h"
#include "platform/boards/t4/t4_encoder.h"

namespace boards::brooktrout {
namespace {

using namespace std::chrono_literals;

// Results of the progress event.
constexpr uint8_t kBusyTone = 0x01, kRangOut = 0x10, kNoFax = 0x19;
constexpr pc::Time kWaitForHello = 40s;

/// Dials and sends a document. Once the call has ended it still takes what the host has been asked for, so that no
/// transfer is left open, but asks for nothing more.
class OutgoingCall final : public Activity {
public:
    OutgoingCall(ChannelParts& parts, std::string dialString)
        : parts_(parts), dialString_(std::move(dialString)), silence_(parts.machine.clock) {
        parts_.port.ReadSinceAsked(Event::Ready);  // A call for data from before is none for this call.
        parts_.port.Post({Event::DialResult, parts_.verdicts.dialResult});
        // A refused dial ends the activity at once: in this step no command is accepted.
        if (parts_.verdicts.dialResult != 0) step_ = Step::Over;
    }

    bool OnCommand(const Command& command) override {
        // Taken ahead of the switch because AwaitData accepts two kinds of command, a further
        // block or the end of the page.
        if (command.code == Command::BlockWritten) return step_ == Step::AwaitData && SendBlock(command);
        switch (step_) {
            case Step::Seized:
                // The host has to read the dial result before it may go on, and the number is
                // dialled only then.
                return command == Command{Command::Progress, 15} && parts_.port.ReadSinceAsked(Event::DialResult) &&
                       Dial();
            case Step::Answered: return command == Command{Command::Connect} && Enter(Step::AwaitResolution);
            case Step::AwaitResolution: return command.code == Command::Resolution && SetResolution(command.parameter);
            case Step::AwaitTransmit: return command == Command{Command::Transmit, 1} && Greet();
            case Step::AwaitPage:
                // The block must repeat the resolution set earlier: after a parameter of 1 it is
                // {3, 1}.
                return command == Command{Command::PageBegin, 2, {3, fine_}} && Enter(Step::PageNamed);
            case Step::PageNamed: return command == Command{Command::Resume} && BeginPage();
            case Step::AwaitData: return command.code == Command::PageEnd && NotePageEnd(command.parameter);
            // The modem runs dry before the page is out and again before the call is, and the host must say both times
            // that there is no more.
            case Step::PageEnded: return command == Command{Command::EndOfData} && AskForData(Step::Draining);
            case Step::Draining: return command == Command{Command::EndOfData} && EndPage();
            case Step::Leaving: return command == Command{Command::EndOfData} && Leave();
            default: return false;
        }
    }

    void OnCallOutcome(CallOutcome outcome) override {
        // A busy line gives 0x01 and any other failure 0x10. A line that is answered but sends no
        // hello within 40 s gives 0x19.
        if (outcome != CallOutcome::Answered) return GiveUp(outcome == CallOutcome::Busy ? kBusyTone : kRangOut);
        silence_.Set(kWaitForHello, [this] { GiveUp(kNoFax); });
    }

    void OnFrame(const Frame& frame) override {
        // Only the first hello counts, since it moves the step on from Calling.
        if (const auto* hello = std::get_if<Hello>(&frame); hello != nullptr && step_ == Step::Calling) {
            silence_.Cancel();
            parts_.ReportRemoteId(hello->stationId, true);
            parts_.port.Post({Event::Connected});
            step_ = Step::Answered;
        } else if (std::holds_alternative<Confirmation>(frame) && step_ == Step::AwaitConfirmation) {
            parts_.port.Post({Event::PageConfirmed});
            AskForData(more_ ? Step::AwaitPage : Step::Leaving);
        }
    }

    // Asking only when the line has sent everything paces the host to the line. In other steps,
    // such as after the page start, there is nothing to ask for.
    void OnSent() override {
        if (step_ == Step::Greeting) AskForData(Step::AwaitPage);
        if (step_ == Step::SendingData) AskForData(Step::AwaitData);
    }

    void OnHangUp() override {
        silence_.Cancel();
        // step_ stays as it is, so commands already asked for are still accepted; ended_ only
        // stops further requests and a second CallEnded from Leave.
        ended_ = true;
        parts_.port.Post({Event::CallEnded});
    }

private:
    enum class Step {
        Seized,
        Calling,
        Answered,
        AwaitResolution,
        AwaitTransmit,
        Greeting,
        AwaitPage,
        PageNamed,
        AwaitData,
        SendingData,
        PageEnded,
        Draining,
        AwaitConfirmation,
        Leaving,
        Over,
    };

    bool Enter(Step step) {
        step_ = step;
        return true;
    }

    bool AskForData(Step step) {
        if (!ended_) parts_.port.Post({Event::Ready});
        return Enter(step);
    }

    bool Dial() {
        parts_.telephone.Dial(dialString_);
        return Enter(Step::Calling);
    }

    void GiveUp(uint8_t result) {
        parts_.telephone.HangUp();
        parts_.port.Post({Event::Progress, result});
        step_ = Step::Over;
    }

    bool SetResolution(uint8_t fine) {
        fine_ = fine;
        // A value above 1 is refused and the step stays, so the host can send the command again.
        return fine <= 1 && Enter(Step::AwaitTransmit);
    }

    bool Greet() {
        parts_.SayHello();
        return Enter(Step::Greeting);
    }

    bool BeginPage() {
        // The line gets the page start first, then the T4 opening, and the host's blocks after
        // that.
        parts_.telephone.Send(PageStart{.fine = fine_ != 0});
        Data start;
        AppendT4PageStart(start.bytes);
        parts_.telephone.Send(std::move(start));
        // No Ready is posted here: the one sent on entering AwaitPage already covers the first
        // block.
        return Enter(Step::AwaitData);
    }

    bool SendBlock(const Command& command) {
        std::optional<formats::Bytes> block = parts_.TakeBlock(command);
        if (!block) return false;
        parts_.telephone.Send(Data{std::move(*block)});
        // Acceptance is reported at once, but the next request waits for OnSent.
        parts_.port.Post({Event::BlockAccepted});
        return Enter(Step::SendingData);
    }

    bool NotePageEnd(uint8_t more) {
        // Kept until the confirmation, where 1 leads to another page and 0 to Leaving.
        more_ = more != 0;
        return more <= 1 && Enter(Step::PageEnded);
    }

    // Reached with the second EndOfData: the first moved PageEnded to Draining. The T4 ending has
    // to go out before the PageEnd frame, as it is still page data.
    bool EndPage() {
        Data end;
        AppendT4PageEnd(end.bytes);
        parts_.telephone.Send(std::move(end));
        parts_.telephone.Send(PageEnd{.more = more_});
        return Enter(Step::AwaitConfirmation);
    }

    bool Leave() {
        parts_.telephone.HangUp();
        if (!ended_) parts_.port.Post({Event::CallEnded}, 500ms);
        return Enter(Step::Over);
    }

    ChannelParts& parts_;
    std::string dialString_;
    pc::Alarm silence_;
    Step step_ = Step::Seized;
    uint8_t fine_ = 0;
    bool more_ = false;
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<Activity> StartOutgoingCall(ChannelParts& parts, std::string dialString) {
    return std::make_unique<OutgoingCall>(parts, std::move(dialString));
}

}  // namespace boards::brooktrout
