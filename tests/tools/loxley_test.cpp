/*
 * Runs the LOXLEY program against a scratch drive and compares its exit code and output. The
 * fixture writes an INI file that names the install directory, and the tests change bytes of
 * config_, which Show writes out as the configuration file just before each run.
 */
#include <gmock/gmock.h>

#include "tests/support/scratch.h"
#include "tests/support/shell.h"

namespace {

using testing::FieldsAre;
using testing::HasSubstr;

class Loxley : public testing::Test {
protected:
    Loxley() {
        drive_.UseAsDrive();
        InstallIn("C:\\FAX\\");
    }

    void InstallIn(const std::string& directory) {
        drive_.Write("WINDOWS/QXR.INI", "[QXR]\r\nInstall_Dir=" + directory + "\r\n");
    }

    // Replaces as many bytes as it puts in, so the size and the offsets of all other fields stay
    // the same.
    void Put(size_t offset, const std::string& bytes) { config_.replace(offset, bytes.size(), bytes); }

    support::CommandResult Show() {
        drive_.Write("FAX/CASDRV.CFG", config_);
        return support::RunCommand("'" LOXLEY "'");
    }

    support::ScratchDirectory drive_;
    std::string config_ = std::string(448, '\0');
};

TEST_F(Loxley, ShowsTheConfiguration) {
    Put(2, "C:\\CAS\\");
    Put(128, "555 0100");
    Put(150, "P");
    Put(152, "\x03");
    // Three 16-bit numbers, low byte first: board type 11, a timeout of 60 seconds, and a delay of
    // 44 + 1 * 256 = 300 seconds.
    Put(168, {11, 0, 60, 0, 44, 1});

    EXPECT_THAT(Show(),
                FieldsAre(0,
                          "Loxley\nBoard Type: Brooktrout \n CSID: 555 0100\n Dial Mode: Pulse\n Dial Attempts: 3\n"
                          " Dial Timeout: 60 Seconds\n Retry Delay: 300 Seconds\nPath:C:\\CAS\\\n\n"));
}

TEST_F(Loxley, NamesOnlyTheBoardsThatItKnows) {
    const std::pair<int, std::string> cases[] = {{0, ""},           {1, "Fujitsu"}, {4, "Intel SatisFAXtion"},
                                                 {16, "GammaLink"}, {17, ""},       {200, ""}};
    for (const auto& [type, name] : cases) {
        // Numbers without a known board still succeed and leave the name empty.
        config_[168] = static_cast<char>(type);
        EXPECT_THAT(Show().output, HasSubstr("Board Type: " + name + " \n"));
    }
}

TEST_F(Loxley, EndsTextsAtTheirFieldsAndReadsMissingBytesAsZero) {
    // The texts fill their fields of 126 and 21 bytes with no zero at the end, so each must stop
    // at its field's length. The data ends after byte 152, where 0xFF reads as -1 attempts. Board
    // type, timeout and delay lie beyond it and read as 0.
    config_ = "\x01\x0D" + std::string(126, 'p') + std::string(21, 'c') + "\xCBT \xFF";

    EXPECT_THAT(Show(), FieldsAre(0, "Loxley\nBoard Type:  \n CSID: " + std::string(21, 'c') +
                                         "\n Dial Mode: Touch Tone\n Dial Attempts: -1\n Dial Timeout: 0 Seconds\n"
                                         " Retry Delay: 0 Seconds\nPath:" +
                                         std::string(126, 'p') + "\n\n"));
}

TEST_F(Loxley, FailsWithoutAFileAndSilentlyWithoutADirectory) {
    // The directory lacks its closing backslash here, and the file is then not found although Show
    // has written it.
    InstallIn("C:\\FAX");
    EXPECT_THAT(Show(), FieldsAre(1, "Error opening file\nError opening file\n"));
    InstallIn("");
    EXPECT_THAT(Show(), FieldsAre(1, ""));
}

}  // namespace
