#include "platform/resident/background.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <csignal>

#include "platform/resident/host_error.h"

namespace resident {
namespace {

using multiplex::Descriptor;

constexpr std::array kStandardFiles{STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};

Descriptor OpenNowhere() {
    Descriptor nowhere(open("/dev/null", O_RDWR));
    Require(static_cast<bool>(nowhere), "open /dev/null");
    return nowhere;
}

}  // namespace

void CloseInheritedFiles() {
    closefrom(STDERR_FILENO + 1);
    // A closed standard file would give its number to a file that `Detach` must not replace.
    for (const int number : kStandardFiles) {
        if (fcntl(number, F_GETFD) < 0) OpenNowhere().Release();
    }
}

Background::Background() {
    // A reader of the installation's messages that has left early is no reason to end.
    std::signal(SIGPIPE, SIG_IGN);
    std::array<int, 2> ends{};
    Require(pipe(ends.data()) == 0, "make a pipe");
    const Descriptor news(ends[0]);
    foreground_ = Descriptor(ends[1]);

    const pid_t child = fork();
    Require(child >= 0, "start the background process");
    if (child == 0) return;

    foreground_ = {};
    char detached = 0;
    // Without destructors: all that this process has built is the other one's now.
    _exit(TEMP_FAILURE_RETRY(read(news.get(), &detached, 1)) == 1 ? 0 : kHostFailure);
}

void Background::Detach() {
    const Descriptor nowhere = OpenNowhere();
    Require(setsid() >= 0 && chdir("/") == 0, "leave the terminal");
    for (const int number : kStandardFiles) dup2(nowhere.get(), number);
    [[maybe_unused]] const ssize_t told = write(foreground_.get(), "", 1);
    foreground_ = {};
}

}  // namespace resident
