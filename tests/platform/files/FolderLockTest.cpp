// A folder held by one holder at a time: a second hold is refused until the first goes; the
// lock file is hidden and never reached through a link.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/FileSearch.h"
#include "platform/files/FolderLock.h"
#include "platform/files/HostPath.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

TEST(FolderLock, AHeldFolderIsRefusedUntilItsHolderLetsGo)
{
    testing_support::ScopedDrives drives;
    fs::create_directories(HostPath("c:\\show"));
    // TryHold has three outcomes: null when someone else holds the folder, an object whose Guards
    // is true when the lock is taken, and one whose Guards is false when no lock could be made.
    // Callers must not read the last as a refusal.
    auto first = TFolderLock::TryHold("c:\\show\\");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Guards());
    // Refused even within the same process, so the lock belongs to the holder object and not to
    // the process.
    EXPECT_EQ(TFolderLock::TryHold("c:\\show\\"), nullptr);
    EXPECT_EQ(TFolderLock::TryHold("C:\\SHOW"), nullptr) << "the same folder, written otherwise";
    auto other = TFolderLock::TryHold("c:\\");
    EXPECT_TRUE(other && other->Guards()) << "another folder is free";
    // Destroying the holder is what frees the folder.
    first.reset();
    auto again = TFolderLock::TryHold("c:\\show\\");
    EXPECT_TRUE(again && again->Guards());
}

TEST(FolderLock, AFolderWhereNoLockCanBeMadeIsHeldByNobody)
{
    testing_support::ScopedDrives drives;
    auto hold = TFolderLock::TryHold("c:\\missing\\");
    ASSERT_NE(hold, nullptr);
    EXPECT_FALSE(hold->Guards());
    // Trying to hold a missing folder does not create it.
    EXPECT_FALSE(fs::exists(HostPath("c:\\missing")));
}

TEST(FolderLock, TheLockFileIsHiddenFromListingsAndNeverALink)
{
    testing_support::ScopedDrives drives;
    testing_support::TempDir outside;
    fs::create_directories(HostPath("c:\\show"));
    // The link's target does not exist, so creating the lock file through it would make the target
    // appear outside; the check below looks for that.
    fs::create_symlink(outside.Path() / "target", HostPath("c:\\show") / ".corvessa-lock");
    auto hold = TFolderLock::TryHold("c:\\show\\");
    ASSERT_NE(hold, nullptr);
    EXPECT_FALSE(hold->Guards()) << "a link in its place is not followed";
    EXPECT_FALSE(fs::exists(outside.Path() / "target"));

    fs::remove(HostPath("c:\\show") / ".corvessa-lock");
    hold = TFolderLock::TryHold("c:\\show\\");
    ASSERT_TRUE(hold && hold->Guards());
    TSearchRec rec;
    // A search with attributes 0 leaves hidden entries out, so the lock file does not show up
    // among the folder's files.
    EXPECT_FALSE(FindFirst("c:\\show\\*.*", 0, rec)) << "no plain file to list, found " << rec.Name;
    FindClose(rec);
    EXPECT_TRUE(FindFirst("c:\\show\\*.*", faHidden, rec));
    EXPECT_EQ(rec.Name, ".corvessa-lock");
    FindClose(rec);
}
