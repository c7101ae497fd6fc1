#include "platform/boards/brooktrout/configuration.h"

#include <array>
#include <string_view>

namespace boards::brooktrout {
namespace {

using formats::Bytes;

constexpr uint8_t kCountryOfItsOwn = 1;
constexpr uint8_t kRouteWithDid = 2;
constexpr uint8_t kImmediateStart = 1;
// Options in the present byte of the line's block.
constexpr uint8_t kPcm = 0x20, kSecondPcmMode = 0x10;

struct CountryValues {
    uint8_t timings[5];  // of commands 1Ah to 1Eh
    std::array<uint8_t, 4> block19;
    std::array<uint8_t, 3> block4F;
};
constexpr CountryValues kOwnCountry{{0x0E, 0x0E, 0x94, 7, 0x0F}, {0x46, 0x0A, 0x28, 0x3C}, {0xEC, 0xE8, 0xEC}};
constexpr CountryValues kAnyOtherCountry{{0x12, 0x12, 0x8C, 8, 0x0C}, {0x46, 0x05, 0x8C, 0x14}, {0xEE, 0xF2, 0xF4}};

uint8_t DidParameter(const formats::BrooktroutLineConfig& config) {
    const uint8_t count = config.didDigitCount;
    const bool wink = config.didStartCode != kImmediateStart;
    return (count & 0x0F) | (wink ? 0x10 : 0) | ((count & 0x10) != 0 ? 0x20 : 0) | ((count & 0x20) != 0 ? 0x80 : 0);
}

Setting WithBlock(uint8_t code, Bytes block) {
    const auto length = static_cast<uint8_t>(block.size());
    return {code, length, std::move(block)};
}

}  // namespace

std::vector<Setting> ConfigurationOf(uint8_t line, const formats::BrooktroutLineConfig& config, bool loadable) {
    const CountryValues& country = config.countryCode == kCountryOfItsOwn ? kOwnCountry : kAnyOtherCountry;
    const std::nullopt_t chosen = std::nullopt;

    std::vector<Setting> settings;
    // The local identification goes last character first; a line without one is not given it.
    const std::string_view stationId = config.stationId.view();
    if (!stationId.empty()) settings.push_back(WithBlock(0x45, Bytes(stationId.rbegin(), stationId.rend())));
    if (config.route == kRouteWithDid) settings.push_back({0x2D, DidParameter(config)});
    for (size_t number = 0; number < std::size(country.timings); ++number)
        settings.push_back({static_cast<uint8_t>(0x1A + number), country.timings[number]});
    settings.push_back(WithBlock(0x18, {0x2E, 0x64, 0x14, 0x64, 0x14, 0x00, 0x32, 0x0F, 0x28, 0x18}));
    settings.push_back(WithBlock(
        0x2C, {0x08, 0x34, 0x00, 0x00, 0x01, 0xA4, 0x07, 0xD0, 0x32, 0x0A, 0xD2, 0xD2, 0x32, 0x02, 0x00, 0x00, 0x03}));
    settings.push_back(WithBlock(0x19, Bytes(country.block19.begin(), country.block19.end())));
    settings.push_back(WithBlock(0x2F, {0x0C, 0x1E, 0x03, 0x20, 0x02, 0x0A, 0x0A, 0x28}));
    // The dial mode is the host's: tone or pulse.
    settings.insert(settings.end(), {{0x23, config.countryCode}, {0x28, chosen}, {0x47, 1}});
    settings.push_back(WithBlock(0x48, {0x28, 0x03}));
    settings.push_back(WithBlock(0x4F, Bytes(country.block4F.begin(), country.block4F.end())));
    // How blocks move and how fast are the host's, and so are the rings to wait for.
    settings.insert(settings.end(),
                    {{0x49, 0}, {0x25, 0}, {0x29, 0}, {0x14, chosen}, {0x20, chosen}, {0x44, chosen}, {0x46, 0}});
    settings.push_back(WithBlock(0x2E, {0x64, 0x00, 0x28, 0x50, 0x0A, 0x0A}));
    settings.push_back(WithBlock(0x42, {0x0F, 0xA0, 0x07, 0x2D, 0x6E, 0x73, 0x70, 0x03}));
    if (loadable) settings.push_back(WithBlock(0x40, {0x00}));
    settings.push_back({0x5F, 1});
    if (loadable) settings.push_back(WithBlock(0x21, {0x01}));
    settings.push_back({0x1F, chosen});
    if ((config.head.present & kPcm) != 0) {
        const uint8_t mode = (config.head.present & kSecondPcmMode) != 0 ? 0x8F : 0x85;
        const auto immediate = static_cast<uint8_t>(config.didStartCode != 0);
        settings.push_back(WithBlock(0x22, {line, line, 6, 6, mode, immediate}));
    }
    return settings;
}

}  // namespace boards::brooktrout
