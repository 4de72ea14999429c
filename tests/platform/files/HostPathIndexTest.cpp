// The case-insensitive lookup keeps up with files made by this process and by others.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/FileFunctions.h"
#include "platform/files/FileStream.h"
#include "platform/files/HostPath.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

using testing_support::ScopedDrives;

TEST(HostPathIndex, FindsEntriesMadeHereAndBehindItsBack)
{
    ScopedDrives drives;
    ASSERT_TRUE(ForceDirectories("c:\\pics"));
    const auto folder = HostPath("c:\\pics");
    // Read the folder once so that its index exists.
    EXPECT_EQ(HostPath("c:\\pics\\none.jpg").filename(), "none.jpg");
    { TFileStream made("c:\\pics\\Made.JPG", fmCreate); }
    // Made after the index was read, so creating through TFileStream must leave the index able to
    // find it.
    EXPECT_EQ(HostPath("c:\\PICS\\made.jpg"), folder / "Made.JPG");
    // Written straight to the host, so nothing tells the index; the next lookup has to notice the
    // change by itself.
    testing_support::WriteHostFile(folder / "Other.GIF", "x");
    EXPECT_EQ(HostPath("c:\\pics\\other.gif"), folder / "Other.GIF");
    ASSERT_TRUE(CreateDir("c:\\pics\\Sub"));
    // Sub is matched without regard to case, while the missing x.bmp keeps its spelling.
    EXPECT_EQ(HostPath("c:\\pics\\SUB\\x.bmp"), folder / "Sub" / "x.bmp");
}

TEST(HostPathIndex, CreatingOverAnEmptyFileKeepsItAndOverAFullOneEmptiesIt)
{
    ScopedDrives drives;
    ASSERT_TRUE(ForceDirectories("c:\\d"));
    testing_support::WriteHostFile(HostPath("c:\\d") / "full.bin", "12345");
    { TFileStream s("c:\\d\\full.bin", fmCreate); }
    // The first create cut five bytes to none. The next one meets an empty file, which must still
    // exist afterwards.
    EXPECT_EQ(testing_support::ReadHostFile(HostPath("c:\\d\\full.bin")), "");
    { TFileStream s("c:\\d\\full.bin", fmCreate); }
    EXPECT_TRUE(FileExists("c:\\d\\full.bin"));
}

TEST(HostPathIndex, AnIndexedFolderAnswersAsAFreshLookWould)
{
    ScopedDrives drives;
    ASSERT_TRUE(ForceDirectories("c:\\d"));
    const auto folder = HostPath("c:\\d");
    // Two of the names differ only in case, so the host's file system has to be case-sensitive.
    for (const char* name : {"ABC.txt", "abc.txt", "Photo.JPG"}) testing_support::WriteHostFile(folder / name, "x");
    EXPECT_EQ(HostPath("c:\\d\\none.txt"), folder / "none.txt");  // reads the folder
    struct Lookup {
        const char* asked;
        const char* found;
    };
    // An exact spelling wins: abc.txt and ABC.txt each find themselves. Abc.TXT fits both without
    // being either, and ABC.txt is chosen. New.bin has no match and stays as asked.
    for (const Lookup& lookup : {Lookup{"c:\\d\\abc.txt", "abc.txt"}, Lookup{"c:\\d\\ABC.txt", "ABC.txt"},
                                 Lookup{"c:\\d\\Abc.TXT", "ABC.txt"}, Lookup{"c:\\d\\photo.jpg", "Photo.JPG"},
                                 Lookup{"c:\\d\\Photo.JPG", "Photo.JPG"}, Lookup{"c:\\d\\New.bin", "New.bin"}})
        EXPECT_EQ(HostPath(lookup.asked), folder / lookup.found) << lookup.asked;
    // Removed past the index, which must not go on answering with the old entry; Abc.TXT now falls
    // to abc.txt.
    fs::remove(folder / "ABC.txt");
    EXPECT_EQ(HostPath("c:\\d\\Abc.TXT"), folder / "abc.txt");
}
