/*
 * Checks how DOS paths become host paths below the root of a `HostDrive`. The tests build real
 * directories and compare the kind or the host path that `Locate` returns. Existing names keep the
 * host's spelling, names still to be created come out in upper case, and links are judged by where
 * they lead.
 */
#include "platform/drive/host_drive.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scratch.h"

namespace drive {
namespace {

using Kind = Location::Kind;

TEST(HostDrive, MatchesAnyCaseAndNeverLeadsOutside) {
    support::ScratchDirectory host;
    host.Write("secret", "x");
    host.Write("c/Fax/Letter.txt", "x");
    std::filesystem::create_symlink(host.PathOf("secret"), host.PathOf("c/LEAK"));
    // The target does not exist, but a file created through this link would appear outside the
    // root.
    std::filesystem::create_symlink(host.PathOf("new"), host.PathOf("c/DANGLING"));
    std::filesystem::create_symlink(host.path(), host.PathOf("c/UP"));
    std::filesystem::create_symlink("Fax", host.PathOf("c/ALIAS"));
    HostDrive c(host.PathOf("c"));

    const struct {
        const char* path;
        Kind kind;
        // Left empty, it stands for a location without a host path.
        std::string below;
    } cases[] = {
        {"c:\\FAX\\letter.TXT", Kind::File, "/Fax/Letter.txt"},
        {"fax/./x/../letter.txt", Kind::File, "/Fax/Letter.txt"},
        {"alias\\letter.txt", Kind::File, "/ALIAS/Letter.txt"},
        {"\\fax\\new.dcx", Kind::Absent, "/Fax/NEW.DCX"},
        {"C:\\none\\new.dcx", Kind::NoDirectory},
        {"D:\\fax\\letter.txt", Kind::NoDirectory},
        {"fax\\..\\..\\secret", Kind::Forbidden},
        {"leak", Kind::Forbidden},
        {"dangling", Kind::Forbidden},
        {"up\\secret", Kind::Forbidden},
    };
    for (const auto& [path, kind, below] : cases) {
        const Location location = c.Locate(path);
        EXPECT_EQ(location.kind, kind) << path;
        EXPECT_EQ(location.hostPath, below.empty() ? "" : c.root() + below) << path;
    }
}

TEST(HostDrive, SeesWhatOthersDoInALargeDirectory) {
    support::ScratchDirectory host;
    for (int i = 0; i < 300; ++i) host.Write(std::to_string(i) + ".TSK", "");
    HostDrive c(host.path());

    EXPECT_EQ(c.Locate("LATE.TXT").kind, Kind::Absent);
    // The directory has been searched already, so an answer kept from that search would now be
    // wrong.
    host.Write("late.txt", "");
    EXPECT_EQ(c.Locate("LATE.TXT").kind, Kind::File);
    host.Remove("late.txt");
    EXPECT_EQ(c.Locate("late.txt").hostPath, c.root() + "/LATE.TXT");
}

}  // namespace
}  // namespace drive
