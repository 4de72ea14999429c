// The Windows build's file layer: the system's own paths, share modes, attributes, locks and
// temporary names, on a folder of the test's own.
#include <windows.h>
#undef DeleteFile

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "platform/core/Exception.h"
#include "platform/files/FileFunctions.h"
#include "platform/files/FileStream.h"
#include "platform/files/FolderLock.h"
#include "platform/files/HostPath.h"
#include "platform/files/HostReason.h"
#include "tests/support/TestSupport.h"

namespace {

class Win32Files : public ::testing::Test {
protected:
    // Joined as text with a backslash, because the tests compare it letter for letter with error
    // messages and returned paths.
    std::string Path(const std::string& name) const { return FDir.Path().string() + "\\" + name; }
    void Make(const std::string& name, const std::string& bytes = "x") const
    {
        testing_support::WriteHostFile(FDir.Path() / name, bytes);
    }

    testing_support::TempDir FDir;
};

TEST_F(Win32Files, PathsAreTheSystemsOwnAsGiven)
{
    EXPECT_EQ(HostPath("c:\\sstemp\\a.jpg").string(), "c:\\sstemp\\a.jpg");
    // The folder sub is never made, so the dots have to be resolved from the path's text alone.
    EXPECT_EQ(SystemPath(FDir.Path() / "sub" / ".." / "f.txt"), Path("f.txt"));
}

TEST_F(Win32Files, ShareModesHoldBetweenOpens)
{
    Make("list.dat");
    // Stays open to the end of the test, so both later opens meet its share mode.
    TFileStream reader(Path("list.dat"), fmOpenRead | fmShareDenyWrite);
    try {
        TFileStream(Path("list.dat"), fmOpenWrite);
        FAIL() << "a writer opened a file held against writing";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file " + Path("list.dat"));
        // The reason is the portable wording for a busy file, not the system's own sharing
        // violation text.
        EXPECT_EQ(HostReason(e), "device or resource busy");
    }
    // A second reader is let in: the first denies writing only, and this one denies nothing, so
    // neither conflicts with the other.
    EXPECT_NO_THROW(TFileStream(Path("list.dat"), fmOpenRead | fmShareDenyNone));
}

TEST_F(Win32Files, AMissingFileSaysWhyInTheHostsWords)
{
    try {
        TFileStream(Path("none.jpg"), fmOpenRead);
        FAIL() << "a missing file opened";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file " + Path("none.jpg"));
        // Told apart from the busy case by the reason alone, since the message has the same form
        // in both.
        EXPECT_EQ(HostReason(e), "no such file or directory");
    }
}

TEST_F(Win32Files, DeleteRefusesReadOnlyFilesAndFolders)
{
    Make("plain.bmp");
    Make("kept.bmp");
    // Set through the system call directly, so the test's setup does not rest on the file layer it
    // is checking.
    ASSERT_TRUE(SetFileAttributesA(Path("kept.bmp").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(CreateDir(Path("folder")));
    EXPECT_TRUE(DeleteFile(Path("plain.bmp")));
    EXPECT_FALSE(DeleteFile(Path("kept.bmp")));
    EXPECT_FALSE(DeleteFile(Path("folder")));
    EXPECT_TRUE(FileExists(Path("kept.bmp")));
    // The refusal must also leave the attribute as it was, not clear it on the way to a failed
    // delete.
    EXPECT_TRUE(FileGetAttr(Path("kept.bmp")) & faReadOnly);
    // Clears the read-only mark again, as Windows refuses to delete such a file and the temporary
    // folder has to be removed afterwards.
    SetFileAttributesA(Path("kept.bmp").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Win32Files, ForceDirectoriesMakesEveryMissingParent)
{
    EXPECT_TRUE(ForceDirectories(Path("a\\b\\c")));
    EXPECT_TRUE(DirectoryExists(Path("a\\b\\c")));
    // A path that already exists in full counts as success.
    EXPECT_TRUE(ForceDirectories(Path("a\\b\\c")));
}

TEST_F(Win32Files, AFolderIsHeldByOneHolderAtATime)
{
    auto first = TFolderLock::TryHold(FDir.Path().string());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->Guards());
    // The second attempt comes from the same process, so the lock must shut out other holders here
    // too and not only other programs.
    EXPECT_FALSE(TFolderLock::TryHold(FDir.Path().string()));
    // Destroying the holder releases the folder, which the next attempt proves by succeeding.
    first.reset();
    auto again = TFolderLock::TryHold(FDir.Path().string());
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->Guards());
}

TEST_F(Win32Files, SearchesListHiddenEntriesOnlyWhenAsked)
{
    Make("b.gif");
    Make("A.jpg");
    Make("secret.jpg");
    ASSERT_TRUE(SetFileAttributesA(Path("secret.jpg").c_str(), FILE_ATTRIBUTE_HIDDEN));
    // Collects the names one search yields with the given attributes. The record is closed after
    // the loop even when nothing matched.
    auto names = [&](int attr) {
        std::vector<std::string> found;
        TSearchRec rec;
        for (bool more = FindFirst(Path("*.*"), attr, rec); more; more = FindNext(rec)) found.push_back(rec.Name);
        FindClose(rec);
        return found;
    };
    // The names are expected in alphabetical order, letter case aside, although b.gif was made
    // before A.jpg.
    EXPECT_EQ(names(faArchive), (std::vector<std::string>{"A.jpg", "b.gif"}));
    EXPECT_EQ(names(faArchive | faHidden), (std::vector<std::string>{"A.jpg", "b.gif", "secret.jpg"}));
}

TEST_F(Win32Files, TemporaryFilesAreNewAndEmpty)
{
    // Windows uses only the first three letters of a temporary name's prefix, so ZLBarc yields
    // names that begin with ZLB.
    const std::string first = CreateUniqueTempFile(FDir.Path().string(), "ZLBarc");
    const std::string second = CreateUniqueTempFile(FDir.Path().string(), "ZLBarc");
    EXPECT_NE(first, second);
    for (const std::string& name : {first, second}) {
        // Searching backwards from position 0 can match only at the start, so this checks both the
        // folder and the prefix.
        EXPECT_EQ(name.rfind(Path("ZLB"), 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
        EXPECT_EQ(testing_support::ReadHostFile(name), "");
    }
}

}  // namespace
