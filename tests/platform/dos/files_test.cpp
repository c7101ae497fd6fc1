/*
 * Runs the DOS file layer on a scratch host directory and checks what a program sees when handles
 * or disk space run out. `File` objects work through `dos.files`, whose free space the tests set
 * by hand and whose `extendedError` tells why a call failed. Names given in lower case turn up in
 * upper case on the host.
 */
#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/scratch.h"

namespace dos {
namespace {

class DosFiles : public testing::Test {
protected:
    support::ScratchDirectory drive;
    pc::Clock clock;
    pc::Pc machine{clock, {}};
    Dos dos{machine, drive.path()};
};

TEST_F(DosFiles, HandlesBelongToTheirProgramAndRunOut) {
    std::vector<File> files;
    // The attempt that fails is stored too, so `files` ends with 15 open files and one that tests
    // false.
    while (files.emplace_back(File::Create(dos.files, "a.tmp"))) {
    }
    EXPECT_EQ(dos.files.extendedError, Error::TooManyOpenFiles);
    EXPECT_EQ(dos.files.OpenHandles(), 15);

    dos.StartProgram();
    EXPECT_TRUE(File::Open(dos.files, "A.TMP"));
    EXPECT_FALSE(files[0].Seek(0));
    EXPECT_EQ(dos.files.extendedError, Error::InvalidHandle);
}

TEST_F(DosFiles, AFullDiskWritesShortUntilSomethingIsDeleted) {
    dos.files.freeSpace = 10;
    File first = File::Create(dos.files, "first");
    File second = File::Create(dos.files, "second");
    EXPECT_FALSE(first.WriteAll(formats::TextBytes("0123456789AB")));
    EXPECT_EQ(dos.files.extendedError, Error::DiskFull);
    // Overwriting byte 0 needs no new space, so it works on a full disk.
    EXPECT_TRUE(first.WriteAt(0, 'x'));
    EXPECT_EQ(drive.ReadText("FIRST"), "x123456789");

    EXPECT_FALSE(second.Write('y'));
    EXPECT_TRUE(dos.files.Delete("first"));
    EXPECT_TRUE(second.Write('y'));
}

// As in DOS, a write of no bytes makes the file end where it stands, and gives back the space.
TEST_F(DosFiles, AWriteOfNoBytesEndsTheFileThere) {
    dos.files.freeSpace = 10;
    File file = File::Create(dos.files, "file");
    ASSERT_TRUE(file.WriteAll(formats::TextBytes("0123456789")));
    EXPECT_TRUE(file.Seek(4) && file.EndHere());
    EXPECT_EQ(drive.ReadText("FILE"), "0123");
    // The cut at 4 gave back 6 bytes. Ending at 11 would take 7; ending at 9 takes 5 and leaves
    // one for the '9'.
    EXPECT_TRUE(file.Seek(11) && !file.EndHere());
    EXPECT_EQ(dos.files.extendedError, Error::DiskFull);
    EXPECT_TRUE(file.Seek(9) && file.EndHere() && file.Write('9'));
    EXPECT_EQ(drive.Read("FILE"), formats::Bytes({'0', '1', '2', '3', 0, 0, 0, 0, 0, '9'}));
    EXPECT_FALSE(file.Write('!'));
}

}  // namespace
}  // namespace dos
