// Shows whether a CAS fax driver is installed and, if so, its version, queue path and CSID.

#include <sstream>

#include "formats/config_image.h"
#include "platform/cas/cas.h"
#include "platform/windows/message_box.h"

namespace tools {
namespace {

using formats::kDefaultMultiplexId;

std::string Describe(const formats::ExternalDataBlock& block) {
    const auto config = formats::RecordAt<formats::ConfigImage>(block);
    std::ostringstream text;
    text << "Version " << int{config.versionMajor} << "." << int{config.versionMinor} << "\n"
         << "Path: " << config.queuePath.view() << "\n"
         << " CSID: " << config.csid.view();
    return text.str();
}

void SHOWDRIVERSTATUS() {
    formats::ExternalDataBlock block{};
    // A driver can go away between the two calls.
    if (CasInstalled(kDefaultMultiplexId) != 0 && CasGetExternalData(kDefaultMultiplexId, block.data()) == 0) {
        win::MessageBox({.caption = "CAS Information", .text = Describe(block)});
    } else {
        const std::string error = "CAS Driver NOT Installed";
        win::MessageBox({.caption = error, .text = error, .icon = win::Icon::Exclamation});
    }
    CasRelease();
}

}  // namespace
}  // namespace tools

int main() { tools::SHOWDRIVERSTATUS(); }
