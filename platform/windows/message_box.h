#pragma once

#include <functional>
#include <string>

namespace win {

enum class Buttons { Ok, YesNo };
enum class Icon { None, Exclamation, Information };
enum class Reply { Ok, Yes, No };

struct Message {
    std::string caption;
    std::string text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
};

/// Unless a handler is installed, writes the caption and the text to standard output and answers OK or Yes.
Reply MessageBox(const Message& message);

using MessageBoxHandler = std::function<Reply(const Message&)>;

/// Lets the host program show the boxes. An empty handler brings standard output back.
void SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace win
