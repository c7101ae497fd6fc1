#include "platform/windows/message_box.h"

#include <cstdio>

namespace win {
namespace {

MessageBoxHandler& InstalledHandler() {
    static MessageBoxHandler handler;
    return handler;
}

}  // namespace

Reply MessageBox(const Message& message) {
    if (InstalledHandler()) return InstalledHandler()(message);
    std::printf("%s\n%s\n", message.caption.c_str(), message.text.c_str());
    std::fflush(stdout);
    return message.buttons == Buttons::YesNo ? Reply::Yes : Reply::Ok;
}

void SetMessageBoxHandler(MessageBoxHandler handler) { InstalledHandler() = std::move(handler); }

}  // namespace win
