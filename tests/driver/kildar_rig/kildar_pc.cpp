/*
 * Turns a setup into a KILDAR.INI on the simulated drive, adds two firmware files and reads the
 * INI back with the driver's own parser. The resulting image configures the rack, so boards and
 * driver work from the same settings.
 */
#include "tests/driver/kildar_rig/kildar_pc.h"

#include <stdexcept>

#include "driver/core/config/config_file.h"
#include "driver/satisfaxtion/back_end.h"

namespace support {
namespace {

std::string IniText(const KildarSetup& setup) {
    std::string ini =
        "[system]\ndevicetype=intel\nqueuepath=\"C:\\FAX\\\"\nanswerrings=1\nretry=1\n" + setup.system + "\n";
    for (size_t line = 0; line < setup.lines.size(); ++line) {
        ini += "[line" + std::to_string(line) + "]\n";
        if (line == 0) ini += "transmit=enable\nreceive=enable\nmodemrate=9600\n";
        ini += "ioaddr=3" + std::to_string(line) + "0\n";
        ini += "sid=\"KILDAR " + std::to_string(setup.firstNumber + line) + "\"\n" + setup.lines[line] + "\n";
    }
    return ini;
}

}  // namespace

// Configure runs while the rack is being initialised. It may use the drive and DOS because the
// base class is complete by then, but not the rack.
KildarPc::KildarPc(pc::Clock& clock, boards::Exchange& exchange, const KildarSetup& setup)
    : FaxPc(clock, setup.equipment), rack(pc, exchange, Configure(setup), setup.firstNumber) {}

KildarPc::KildarPc(pc::Clock& clock, boards::Exchange& exchange, const KildarSetup& setup,
                   std::shared_ptr<ScratchDirectory> usedDrive)
    : FaxPc(clock, setup.equipment, std::move(usedDrive)), rack(pc, exchange, Configure(setup), setup.firstNumber) {}

int KildarPc::Install(std::string_view commandLine) { return Run(driver::satisfaxtion::TheBackEnd(), commandLine); }

formats::ConfigImage KildarPc::Configure(const KildarSetup& setup) {
    drive.Write("KILDAR.INI", IniText(setup));
    drive.Write("FAX/LOADER.IFP", std::string(100, 'L'));
    drive.Write("FAX/DOWNLOAD.IFP", std::string(700, 'D'));

    formats::ConfigImage config;
    driver::Settings settings;
    // A true result means failure, so a mistake in a test's INI lines ends the test here.
    if (driver::ReadConfigFile(dos, driver::satisfaxtion::TheBackEnd().profile, config, settings)) {
        throw std::invalid_argument("KILDAR.INI is not valid");
    }
    return config;
}

}  // namespace support
