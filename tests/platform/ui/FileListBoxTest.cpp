// The directory listing: mask, kinds of entry, sorted names without path.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Exception.h"
#include "platform/files/HostPath.h"
#include "platform/ui/FileListBox.h"
#include "platform/headless/HeadlessSession.h"
#include "tests/support/TestSupport.h"

using testing_support::ScopedDrives;
using testing_support::WriteHostFile;

namespace {
std::vector<std::string> Names(TFileListBox& box)
{
    std::vector<std::string> names;
    for (int i = 0; i < box.Items()->Count(); ++i) names.push_back(box.Items()->Strings(i));
    return names;
}
}  // namespace

TEST(FileListing, PlainFilesOnlySortedWithoutPathReadOnlyIncluded)
{
    ScopedDrives drives;
    THeadlessSession app;
    const auto dir = HostPath("c:\\sstemp");
    WriteHostFile(dir / "b.jpg", "x");
    WriteHostFile(dir / "A.gif", "x");
    WriteHostFile(dir / "list.dat", "x");
    WriteHostFile(dir / ".hidden", "x");
    WriteHostFile(dir / "locked.bmp", "x");
    // Without owner write permission the file is read-only, yet ftNormal alone still lists it.
    std::filesystem::permissions(dir / "locked.bmp", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    std::filesystem::create_directory(dir / "sub");
    TFileListBox files(nullptr);
    files.SetMask("*.*");
    files.SetFileType(ftNormal);
    files.SetDirectory("c:\\sstemp\\");
    EXPECT_EQ(Names(files), (std::vector<std::string>{"A.gif", "b.jpg", "list.dat", "locked.bmp"}));
    // The upper-case mask has to match the lower-case b.jpg.
    files.SetMask("*.JPG");
    EXPECT_EQ(Names(files), (std::vector<std::string>{"b.jpg"}));
    files.SetMask("*.*");
    // The flags add up: ftHidden brings in the name with a leading dot, ftDirectory brings in sub,
    // and both are sorted in among the plain files.
    files.SetFileType(ftNormal | ftHidden | ftDirectory);
    EXPECT_EQ(Names(files), (std::vector<std::string>{".hidden", "A.gif", "b.jpg", "list.dat", "locked.bmp", "sub"}));
}

TEST(FileListing, ADirectoryThatCannotBeEnteredRaises)
{
    ScopedDrives drives;
    THeadlessSession app;
    TFileListBox files(nullptr);
    EXPECT_THROW(files.SetDirectory("c:\\no\\such\\folder\\"), EInOutError);
}
