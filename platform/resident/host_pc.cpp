#include "platform/resident/host_pc.h"

#include <fcntl.h>
#include <sys/file.h>

#include <ctime>
#include <iostream>
#include <utility>

#include "platform/multiplex/call.h"
#include "platform/resident/background.h"
#include "platform/resident/pacer.h"
#include "platform/resident/server.h"

namespace resident {
namespace {

// 4 MB. A page takes memory only once it is allocated.
constexpr uint16_t kEmsPages = 256;

formats::DateTime LocalTime() {
    const time_t now = std::time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return formats::DateTime::FromSeconds(now + local.tm_gmtoff);
}

void CopyEnvironment(dos::Kernel& dos) {
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text = *entry;
        const size_t equals = text.find('=');
        if (equals != std::string_view::npos) dos.environment.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
}

// A drive that is not there cannot be locked, and the DOS program will say what it misses.
multiplex::Descriptor AwaitTurn(const std::string& driveRoot) {
    multiplex::Descriptor root(open(driveRoot.c_str(), O_RDONLY | O_DIRECTORY));
    TEMP_FAILURE_RETRY(flock(root.get(), LOCK_EX));
    return root;
}

}  // namespace

HostPc::HostPc()
    : driveRoot(drive::ConfiguredRoot()),
      pc(clock, {.switchedOnAt = LocalTime(), .emsPages = kEmsPages}),
      speed_(ConfiguredSpeed()),
      turn_(AwaitTurn(driveRoot)),
      callOtherProcess_([this](pc::Registers& registers) { multiplex::Call(driveRoot, registers); }) {
    CopyEnvironment(dos);
    pc.cpu.SetVector(formats::kMultiplexInterrupt, &callOtherProcess_);
}

void HostPc::ShowScreen() { std::cout << std::exchange(dos.screen, {}) << std::flush; }

void HostPc::StayResident(uint8_t multiplexId, const std::function<bool()>& unloaded) {
    Background background;
    Server server(dos, driveRoot, multiplexId, unloaded);
    turn_ = {};
    ShowScreen();
    background.Detach();

    Pacer pacer(dos, speed_);
    while (server.listening()) {
        server.Serve(pacer.CatchUp());
        // Nobody looks at these any more.
        dos.screen.clear();
        pc.com2.shown.clear();
    }
}

}  // namespace resident
