// Shows the fax line driver's configuration file, as the fax server's installation has it.

#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "formats/config_image.h"
#include "platform/windows/message_box.h"
#include "platform/windows/paths.h"
#include "platform/windows/profile.h"

namespace tools {
namespace {

using formats::ConfigImage;

constexpr size_t kMaxDirectoryLength = 254;

/// By `DeviceType`.
constexpr std::array kBoardNames{
    "",
    "Fujitsu",
    "Hayes",
    "Class 2",
    "Intel SatisFAXtion",
    "Biscom",
    "GammaLink Generic",
    "Intel CoProcessor",
    "Canon",
    "Class 1",
    "Ferrari",
    "Brooktrout",
    "Docit",
    "DCE",
    "Dialogic",
    "TyIN-2000 Fax Modem",
    "GammaLink",
};

const char* BoardName(formats::DeviceType type) {
    const auto index = static_cast<size_t>(type);
    return index < kBoardNames.size() ? kBoardNames[index] : "";
}

/// What a short file lacks reads as 0.
std::optional<ConfigImage> ReadConfig(const std::string& path) {
    std::ifstream file(win::HostPath(path), std::ios::binary);
    ConfigImage config;
    file.read(reinterpret_cast<char*>(&config), sizeof config);
    if (!file.is_open() || file.bad()) return std::nullopt;
    return config;
}

std::string Describe(const ConfigImage& config) {
    std::ostringstream text;
    text << "Board Type: " << BoardName(config.deviceType) << " \n"
         << " CSID: " << config.csid.view() << "\n"
         << " Dial Mode: " << (config.dialMode == formats::DialMode::Tone ? "Touch Tone" : "Pulse") << "\n"
         << " Dial Attempts: " << int{static_cast<int8_t>(config.retry)} << "\n"
         << " Dial Timeout: " << static_cast<int16_t>(config.dialTimeout) << " Seconds\n"
         << " Retry Delay: " << static_cast<int16_t>(config.retryDelay) << " Seconds\n"
         << "Path:" << config.queuePath.view() << "\n";
    return text.str();
}

int SHOWDRIVERCONFIG() {
    const std::string directory = win::GetPrivateProfileString("QXR", "Install_Dir", "", "qxr.ini");
    if (directory.empty()) return EXIT_FAILURE;

    const std::optional<ConfigImage> config = ReadConfig(directory.substr(0, kMaxDirectoryLength) + "casdrv.cfg");
    if (!config) {
        const std::string error = "Error opening file";
        win::MessageBox({.caption = error, .text = error, .icon = win::Icon::Exclamation});
        return EXIT_FAILURE;
    }
    win::MessageBox({.caption = "Loxley", .text = Describe(*config)});
    return EXIT_SUCCESS;
}

}  // namespace
}  // namespace tools

int main() { return tools::SHOWDRIVERCONFIG(); }
