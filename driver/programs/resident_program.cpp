/*
 * Fits the boards into a PC, installs the driver there and, if it stays resident, keeps serving it
 * until it is unloaded. Exceptions on the way become a message and the host's failure code.
 */
#include "driver/programs/resident_program.h"

#include <exception>
#include <iostream>
#include <string>

#include "driver/core/config/config_file.h"
#include "driver/core/installer.h"
#include "platform/resident/background.h"
#include "platform/resident/host_error.h"
#include "platform/resident/host_pc.h"

namespace programs {
namespace {

// DOS hands a program its command tail as one text.
std::string CommandTail(int argc, char** argv) {
    std::string tail;
    for (int index = 1; index < argc; ++index) {
        if (index > 1) tail += ' ';
        tail += argv[index];
    }
    return tail;
}

// A configuration that cannot be read fits no boards: the installation then says what is wrong with it.
formats::ConfigImage FittedConfiguration(dos::Dos& dos, const driver::HardwareProfile& profile) {
    formats::ConfigImage config;
    driver::Settings settings;
    // A true result means an error. The empty configuration then replaces whatever had been read
    // up to that point.
    if (driver::ReadConfigFile(dos, profile, config, settings)) return {};
    return config;
}

int Run(const driver::BackEnd& backEnd, const BoardFitter& fitBoards, int argc, char** argv) {
    resident::HostPc host;
    boards::Exchange exchange(host.clock);
    // Nothing reads this pointer, but it keeps the boards fitted while the driver runs. Declared
    // after the host and the exchange, it is released before either of them.
    const std::shared_ptr<void> boards = fitBoards(host.pc, exchange, FittedConfiguration(host.dos, backEnd.profile));

    driver::Installation installation = driver::InstallDriver(host.dos, backEnd, CommandTail(argc, argv));
    host.ShowScreen();
    if (!installation.resident) return installation.exitCode;

    const driver::Driver& resident = *installation.resident;
    // The callback refers to the driver held by `installation`, which must therefore stay alive in
    // this frame for as long as calls are served.
    host.StayResident(resident.config.multiplexId, [&] { return resident.unloaded; });
    return 0;
}

}  // namespace

int RunResidentProgram(const driver::BackEnd& backEnd, const BoardFitter& fitBoards, int argc, char** argv) {
    resident::CloseInheritedFiles();
    try {
        return Run(backEnd, fitBoards, argc, argv);
    } catch (const std::exception& error) {
        std::cerr << (argc > 0 ? argv[0] : "driver") << ": " << error.what() << '\n';
        return resident::kHostFailure;
    }
}

}  // namespace programs
