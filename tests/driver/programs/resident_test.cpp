#include <fcntl.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>

#include "platform/cas/cas.h"
#include "tests/support/scratch.h"
#include "tests/support/shell.h"

namespace {

using testing::HasSubstr;

constexpr uint16_t kMultiplexId = 0xCB;

struct Program {
    const char* name;
    const char* path;
    const char* iniName;
    const char* ini;
};

const Program kMorven{
    "Morven", MORVEN, "MORVEN.INI",
    "[system]\ndevicetype=brooktrout\ndevicesubtype=tr114\nqueuepath=\"C:\\FAX\\\"\n"
    "[line0]\ntransmit=enable\nreceive=enable\nioaddr=300\nirq=5\ndmachannel=1\n[line1]\nioaddr=304\n"};
const Program kKildar{"Kildar", KILDAR, "KILDAR.INI",
                      "[system]\ndevicetype=intel\nqueuepath=\"C:\\FAX\\\"\n"
                      "[line0]\ntransmit=enable\nreceive=enable\nioaddr=300\n[line1]\nioaddr=310\n"};

/// A drive with a configuration, its queue directory and firmware, on which a test installs the program.
class ResidentProgram : public testing::TestWithParam<Program> {
protected:
    ResidentProgram() {
        drive_.UseAsDrive();
        drive_.Write(GetParam().iniName, GetParam().ini);
        drive_.MakeDirectory("FAX/QUEUE");
        for (const char* firmware : {"FAX/TR114.PEX", "FAX/LOADER.IFP", "FAX/DOWNLOAD.IFP"}) {
            drive_.Write(firmware, std::string(256, 'F'));
        }
    }

    // Nothing that a test has installed outlives it.
    ~ResidentProgram() override {
        if (const pid_t pid = Pid(); pid > 0) kill(pid, SIGKILL);
    }

    support::CommandResult Run(const std::string& switches) {
        return support::RunCommand("cd '" + drive_.path() + "' && '" + GetParam().path + "' " + switches + " 2>&1");
    }

    std::string PidFile() const { return drive_.PathOf(".pc/cb.pid"); }

    pid_t Pid() const {
        pid_t pid = 0;
        std::ifstream(PidFile()) >> pid;
        return pid;
    }

    // Blocks until the process has ended, without asking the clock.
    static void AwaitEnd(pid_t pid) {
        const int handle = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
        if (handle < 0) return;  // already gone
        pollfd ended{handle, POLLIN, 0};
        poll(&ended, 1, -1);
        close(handle);
    }

    support::ScratchDirectory drive_;
};

TEST_P(ResidentProgram, StaysResidentUntilUnloaded) {
    const support::CommandResult installed = Run("/L");
    ASSERT_EQ(installed.exitCode, 0) << installed.output;
    EXPECT_THAT(installed.output, HasSubstr("Driver Successfully Installed!"));

    struct stat directory {};
    ASSERT_EQ(stat(drive_.PathOf(".pc").c_str(), &directory), 0);
    EXPECT_EQ(directory.st_mode & 0777, 0700u);
    const pid_t pid = Pid();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(kill(pid, 0), 0);
    EXPECT_EQ(CasInstalled(kMultiplexId), 1);
    EXPECT_EQ(CasInstalled(0xCC), 0);

    const support::CommandResult again = Run("");
    EXPECT_EQ(again.exitCode, 6);
    EXPECT_THAT(again.output, HasSubstr("CAS already installed"));

    const support::CommandResult unloaded = Run("/U");
    EXPECT_EQ(unloaded.exitCode, 0);
    EXPECT_THAT(unloaded.output, HasSubstr("CAS unloaded"));
    AwaitEnd(pid);
    EXPECT_EQ(CasInstalled(kMultiplexId), 0);
    EXPECT_FALSE(drive_.Has(".pc/cb.pid"));
    EXPECT_EQ(Run("/U").exitCode, 4);
}

TEST_P(ResidentProgram, AKilledDriverIsNotInstalled) {
    ASSERT_EQ(Run("").exitCode, 0);
    const pid_t pid = Pid();
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    AwaitEnd(pid);

    EXPECT_EQ(CasInstalled(kMultiplexId), 0);
    const support::CommandResult unload = Run("/U");
    EXPECT_EQ(unload.exitCode, 4);
    EXPECT_THAT(unload.output, HasSubstr("CAS not installed"));
    // What the killed one left is replaced.
    EXPECT_EQ(Run("").exitCode, 0);
    EXPECT_NE(Pid(), pid);
    EXPECT_EQ(CasInstalled(kMultiplexId), 1);
    EXPECT_EQ(Run("/U").exitCode, 0);
}

TEST_P(ResidentProgram, CallersThatDieOrSendRubbishLeaveItAnswering) {
    ASSERT_EQ(Run("").exitCode, 0);
    const std::string socketPath = drive_.PathOf(".pc/cb.sock");
    const auto connectAndSend = [&](const std::string& bytes) {
        const int connection = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{.sun_family = AF_UNIX};
        socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL), std::ssize(bytes));
        return connection;
    };
    const std::string head = std::string("INT 2Fh\x01", 8) + std::string("\x00\xCB", 2) + std::string(10, '\0');
    const std::string hugeBuffer = head + std::string("\xFF\xFF\xFF\xFF", 4);
    const std::string cutOff = head + std::string("\x00\x01\x00\x00", 4) + "only a part";
    // A whole call, whose caller is gone before the answer comes.
    const std::string unanswered = head + std::string(4, '\0');
    for (const std::string& rubbish : {std::string(), std::string(300, 'x'), hugeBuffer, cutOff, unanswered}) {
        close(connectAndSend(rubbish));
    }
    // Callers that stall, more of them than it keeps.
    std::vector<int> stalled;
    stalled.reserve(200);
    for (int count = 0; count < 200; ++count) stalled.push_back(connectAndSend(head.substr(0, 5)));

    EXPECT_EQ(CasInstalled(kMultiplexId), 1);
    for (const int connection : stalled) close(connection);
    EXPECT_EQ(Run("/U").exitCode, 0);
}

TEST_P(ResidentProgram, WendleAsksTheResidentDriver) {
    const std::string wendle = std::string("cd '") + drive_.path() + "' && '" + WENDLE + "' 2>&1";
    const support::CommandResult absent = support::RunCommand(wendle);
    EXPECT_EQ(absent.exitCode, 0);
    EXPECT_EQ(absent.output, "CAS Driver NOT Installed\nCAS Driver NOT Installed\n");

    ASSERT_EQ(Run("").exitCode, 0);
    // An INI file leaves the CSID empty; the path is the configuration's queue path.
    const support::CommandResult present = support::RunCommand(wendle);
    EXPECT_EQ(present.exitCode, 0);
    EXPECT_EQ(present.output, "CAS Information\nVersion 1.13\nPath: C:\\FAX\\\n CSID: \n");
    EXPECT_EQ(Run("/U").exitCode, 0);
}

TEST_P(ResidentProgram, RefusesAWrongSpeed) {
    const support::CommandResult result = Run("/L");
    ASSERT_EQ(result.exitCode, 0);
    setenv("PC_SPEED", "fast", 1);
    const support::CommandResult wrong = Run("/U");
    unsetenv("PC_SPEED");
    EXPECT_EQ(wrong.exitCode, 11);
    EXPECT_THAT(wrong.output, HasSubstr("PC_SPEED"));
    EXPECT_EQ(Run("/U").exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Both, ResidentProgram, testing::Values(kMorven, kKildar),
                         [](const testing::TestParamInfo<Program>& program) { return program.param.name; });

}  // namespace
