#include "driver/core/page/header_text.h"

#include "tests/driver/core/core_test.h"

namespace driver {
namespace {

std::string Blanks(size_t count) { return std::string(count, ' '); }

TEST(HeaderText, ShowsDateTimeAndNamesAsConfigured) {
    const std::string sid = "Head Office";
    const std::string longSid(60, 's');
    const struct {
        uint8_t dateFormat, timeFormat;
        bool toFrom;
        DateTime now;
        std::string stationId, toName, phone, text;
    } cases[] = {
        {0,
         0,
         false,
         {1996, 3, 5, 9, 5},
         sid,
         "",
         "1",
         "96:03:05" + Blanks(8) + "09:05" + Blanks(8) + sid + Blanks(63 - 40) + "\x7F Page "},
        {1,
         1,
         false,
         {2001, 3, 5, 0, 30},
         sid,
         "",
         "1",
         "01/03/05" + Blanks(8) + "12:30 AM" + Blanks(8) + sid + Blanks(63 - 43) + "\x7F Page "},
        {2,
         1,
         false,
         {1996, 3, 5, 12, 0},
         longSid,
         "",
         "1",
         "03:05:96" + Blanks(8) + "12:00 PM" + Blanks(8) + longSid + " \x7F Page "},
        {4,
         0,
         false,
         {1996, 3, 5, 23, 59},
         "",
         "",
         "1",
         "05:03:96" + Blanks(8) + "23:59" + Blanks(63 - 21) + "\x7F Page "},
        {9,
         1,
         true,
         {1996, 3, 5, 14, 7},
         "AB",
         "",
         "123",
         "05/03/96 02:07PM" + Blanks(22) + "AB -> 123" + Blanks(70 - 47) + "\x7F "},
        {5,
         0,
         true,
         {1996, 3, 5, 14, 7},
         std::string(30, 's'),
         std::string(30, 't'),
         "123",
         "05/03/96 14:07 " + std::string(30, 's') + " -> " + std::string(30, 't') + " \x7F "},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        ConfigImage config;
        config.dateFormat = row.dateFormat;
        config.timeFormat = row.timeFormat;
        config.flags.toFromHeader = row.toFrom;
        ControlHeader header;
        header.toName = row.toName;
        header.phoneNumber = row.phone;
        EXPECT_EQ(BuildHeaderText(config, row.now, header, row.stationId), row.text);
    }
}

}  // namespace
}  // namespace driver
