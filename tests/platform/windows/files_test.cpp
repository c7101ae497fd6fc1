/*
 * Checks how paths are joined and turned into host paths, and how profile strings and numbers are
 * looked up in an INI file on a scratch drive.
 */
#include <gtest/gtest.h>

#include "platform/windows/paths.h"
#include "platform/windows/profile.h"
#include "tests/support/scratch.h"

namespace win {
namespace {

TEST(Paths, JoinWithTheSeparatorThatTheCallerUsed) {
    EXPECT_EQ(JoinPath("/tmp/work", "A.PCX"), "/tmp/work/A.PCX");
    EXPECT_EQ(JoinPath("C:\\WORK", "A.PCX"), "C:\\WORK\\A.PCX");
    EXPECT_EQ(JoinPath("C:\\", "A.PCX"), "C:\\A.PCX");
    EXPECT_EQ(HostPath("work\\a.pcx"), "work/a.pcx");
}

TEST(Profile, FindsAKeyOnlyInItsSection) {
    support::ScratchDirectory drive;
    drive.UseAsDrive();
    drive.Write("windows/App.ini", "[Other]\r\nDir=no\r\nOnly=1\r\n[Main]\r\n dir = C:\\FAX\\ \r\nCount=12x\r\n");

    // Section, key and file name match in any case, and the blanks around key and value are
    // dropped.
    EXPECT_EQ(GetPrivateProfileString("MAIN", "Dir", "", "app.ini"), "C:\\FAX\\");
    EXPECT_EQ(GetPrivateProfileInt("Main", "Count", 7, "app.ini"), 12);
    // Only stands under Other, so the lookup in Main falls back to the default of 7.
    EXPECT_EQ(GetPrivateProfileInt("Main", "Only", 7, "app.ini"), 7);
    EXPECT_EQ(GetPrivateProfileInt("Main", "Count", 7, "none.ini"), 7);
}

}  // namespace
}  // namespace win
