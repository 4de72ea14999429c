// The case-insensitive lookup keeps up with files made by this process and by others.
#include <gtest/gtest.h>

#include "platform/files/FileFunctions.h"
#include "platform/files/FileStream.h"
#include "platform/files/HostPath.h"
#include "tests/support/TestSupport.h"

using testing_support::ScopedDrives;

TEST(HostPathIndex, FindsEntriesMadeHereAndBehindItsBack)
{
    ScopedDrives drives;
    ASSERT_TRUE(ForceDirectories("c:\\pics"));
    const auto folder = HostPath("c:\\pics");
    // Read the folder once so that its index exists.
    EXPECT_EQ(HostPath("c:\\pics\\none.jpg").filename(), "none.jpg");
    { TFileStream made("c:\\pics\\Made.JPG", fmCreate); }
    EXPECT_EQ(HostPath("c:\\PICS\\made.jpg"), folder / "Made.JPG");
    testing_support::WriteHostFile(folder / "Other.GIF", "x");
    EXPECT_EQ(HostPath("c:\\pics\\other.gif"), folder / "Other.GIF");
    ASSERT_TRUE(CreateDir("c:\\pics\\Sub"));
    EXPECT_EQ(HostPath("c:\\pics\\SUB\\x.bmp"), folder / "Sub" / "x.bmp");
}

TEST(HostPathIndex, CreatingOverAnEmptyFileKeepsItAndOverAFullOneEmptiesIt)
{
    ScopedDrives drives;
    ASSERT_TRUE(ForceDirectories("c:\\d"));
    testing_support::WriteHostFile(HostPath("c:\\d") / "full.bin", "12345");
    { TFileStream s("c:\\d\\full.bin", fmCreate); }
    EXPECT_EQ(testing_support::ReadHostFile(HostPath("c:\\d\\full.bin")), "");
    { TFileStream s("c:\\d\\full.bin", fmCreate); }
    EXPECT_TRUE(FileExists("c:\\d\\full.bin"));
}
