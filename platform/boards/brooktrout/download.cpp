/*
 * Takes a firmware image from the host block by block and ends with a verdict that was set
 * beforehand. The constructor asks for the first block and Load asks for the next, until the two
 * closing commands come in their fixed order. A command that does not fit the current step is
 * refused with false.
 */
#include "platform/boards/brooktrout/activities.h"

namespace boards::brooktrout {
namespace {

constexpr uint8_t kEndOfFirmware = 0x80;

class Download final : public Activity {
public:
    explicit Download(ChannelParts& parts) : parts_(parts) {
        parts_.port.loading = true;
        parts_.firmware.clear();
        parts_.port.ReadSinceAsked(Event::Ready);  // A call for data from before is none for this download.
        parts_.port.Post({Event::Ready});
    }

    bool OnCommand(const Command& command) override {
        if (step_ == Step::Loading && command.code == Command::BlockWritten) return Load(command);
        if (step_ == Step::Loading && command == Command{Command::Download, kEndOfFirmware}) {
            step_ = Step::Loaded;
            return true;
        }
        if (step_ != Step::Loaded || command != Command{Command::EndOfData}) return false;
        step_ = Step::Done;
        // Status 0 sets hasFirmware and reports {0, 0, 0, 0}; status 5 clears it and reports {0,
        // 5, 0, 0}. The flag changes at once, while the host hears of it 100 ms later.
        const uint8_t status = parts_.verdicts.downloadStatus;
        parts_.hasFirmware = status == 0;
        parts_.port.Post({.code = Event::DownloadDone, .block = {0, status, 0, 0}}, std::chrono::milliseconds(100));
        return true;
    }

private:
    enum class Step { Loading, Loaded, Done };

    bool Load(const Command& command) {
        const std::optional<formats::Bytes> block = parts_.TakeBlock(command);
        if (!block) return false;
        // The image is kept only while tracing; otherwise the blocks are taken and dropped.
        if (parts_.port.trace) formats::Append(parts_.firmware, *block);
        parts_.port.Post({Event::BlockAccepted});
        parts_.port.Post({Event::Ready});
        return true;
    }

    ChannelParts& parts_;
    Step step_ = Step::Loading;
};

}  // namespace

std::unique_ptr<Activity> StartDownload(ChannelParts& parts) { return std::make_unique<Download>(parts); }

}  // namespace boards::brooktrout
