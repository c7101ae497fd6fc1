#include "driver/core/page/header_text.h"

#include <algorithm>

namespace driver {
namespace {

constexpr char kPageMark = 0x7F;
constexpr size_t kPageMarkColumn = 63;
constexpr size_t kToFromPageMarkColumn = 70;
constexpr int kToFromNamesWidth = 50;
constexpr uint8_t kLastDateFormat = 5;

std::string DateText(const DateTime& now, uint8_t dateFormat) {
    const uint8_t format = std::min(dateFormat, kLastDateFormat);
    const int orders[3][3] = {
        {now.year, now.month, now.day}, {now.month, now.day, now.year}, {now.day, now.month, now.year}};
    const auto& [first, second, third] = orders[format / 2];
    const char separator = format % 2 == 0 ? ':' : '/';
    return TwoDigits(first) + separator + TwoDigits(second) + separator + TwoDigits(third);
}

std::string TimeText(const DateTime& now, const ConfigImage& config) {
    if (config.timeFormat == 0) return TwoDigits(now.hour) + ':' + TwoDigits(now.minute);
    return TwoDigits((now.hour + 11) % 12 + 1) + ':' + TwoDigits(now.minute) + (config.flags.toFromHeader ? "" : " ") +
           (now.hour < 12 ? "AM" : "PM");
}

std::string WithPageMarkAt(size_t column, std::string text) {
    text.resize(text.size() > column ? text.size() + 1 : column, ' ');
    return text + kPageMark;
}

std::string ThreeDigits(uint32_t value) {
    const std::string digits = std::to_string(value);
    return std::string(3 - std::min<size_t>(digits.size(), 3), '0') + digits;
}

}  // namespace

std::string BuildHeaderText(const ConfigImage& config, const DateTime& now, const ControlHeader& header,
                            std::string_view stationId) {
    const std::string gap(config.flags.toFromHeader ? 1 : 8, ' ');
    std::string text = DateText(now, config.dateFormat) + gap + TimeText(now, config);
    if (!config.flags.toFromHeader)
        return WithPageMarkAt(kPageMarkColumn, text.append(gap).append(stationId)) + " Page ";

    const std::string_view recipient = header.toName.empty() ? header.phoneNumber.view() : header.toName.view();
    const int spare = kToFromNamesWidth - static_cast<int>(stationId.size() + recipient.size());
    text.append(spare >= 0 ? spare / 2 : 1, ' ').append(stationId).append(" -> ").append(recipient);
    return WithPageMarkAt(kToFromPageMarkColumn, text) + ' ';
}

std::string PageNumberText(const ConfigImage& config, uint32_t page, uint32_t totalPages) {
    const uint32_t total = std::max(totalPages, 1U);
    if (config.flags.toFromHeader) return ThreeDigits(page) + '/' + ThreeDigits(total);
    return std::to_string(page) + " of " + std::to_string(total);
}

}  // namespace driver
