/*
 * Finds the driver's configuration and loads it, either as INI text that is parsed or as a CFG
 * file that is the binary image itself. The first name that opens decides, and an error in that
 * file is reported rather than passed over for the next name.
 */
#include "driver/core/config/config_file.h"

#include "driver/core/config/ini_reader.h"

namespace driver {
namespace {

// Pieces end at block bounds, not at line ends, so the one reader must see them all in order.
// Finish is skipped once a piece has been refused.
std::optional<InstallFailure> ReadIni(dos::File& file, ConfigImage& config, Settings& settings) {
    IniReader reader;
    Block block;
    bool valid = true;
    while (valid) {
        const std::optional<ByteSpan> piece = file.ReadSome(block);
        if (!piece || piece->empty()) break;
        valid = reader.Feed(AsText(*piece));
    }
    if (valid && reader.Finish(config, settings)) return std::nullopt;
    return InstallFailure{1, "INI syntax error : " + reader.offendingText()};
}

std::optional<InstallFailure> ReadCfg(dos::File& file, DeviceType ownType, ConfigImage& config) {
    // The read fills `config` before the version is tested, so after a failure its contents must
    // not be used.
    if (!file.Read(config)) return InstallFailure{2, "Cannot read configuration file\r\n"};
    if (config.versionMajor != kConfigVersionMajor || config.versionMinor != kConfigVersionMinor ||
        config.deviceType != ownType) {
        return InstallFailure{2, "Incorrect configuration file version\r\n"};
    }
    return std::nullopt;
}

}  // namespace

std::optional<InstallFailure> ReadConfigFile(dos::Dos& dos, const HardwareProfile& profile, ConfigImage& config,
                                             Settings& settings) {
    const std::string_view names[] = {profile.iniFileName, profile.cfgFileName, "CASDRV.INI", "CASDRV.CFG"};
    for (const std::string_view name : names) {
        if (dos::File file = dos::File::Open(dos.files, name)) {
            // The comparison is case-sensitive: an INI name in the profile must end in capitals,
            // or its file is read as a binary image.
            return name.ends_with(".INI") ? ReadIni(file, config, settings) : ReadCfg(file, profile.deviceType, config);
        }
    }
    return InstallFailure{1, "Cannot open configuration file\r\n"};
}

}  // namespace driver
