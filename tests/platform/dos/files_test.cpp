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
    EXPECT_TRUE(first.WriteAt(0, 'x'));
    EXPECT_EQ(drive.ReadText("FIRST"), "x123456789");

    EXPECT_FALSE(second.Write('y'));
    EXPECT_TRUE(dos.files.Delete("first"));
    EXPECT_TRUE(second.Write('y'));
}

}  // namespace
}  // namespace dos
