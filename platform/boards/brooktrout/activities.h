#pragma once

#include <memory>
#include <string>

#include "platform/boards/brooktrout/channel_parts.h"

/// Each of these begins with the command that the channel has just been given.
namespace boards::brooktrout {

std::unique_ptr<Activity> StartDownload(ChannelParts& parts);
std::unique_ptr<Activity> StartOutgoingCall(ChannelParts& parts, std::string dialString);
std::unique_ptr<Activity> StartIncomingCall(ChannelParts& parts, std::string didDigits);

}  // namespace boards::brooktrout
