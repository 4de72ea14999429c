/*
 * Runs the file functions on system paths such as c:\a and checks the outcome on the host's own
 * file system. The fixture maps the drives to a scratch root, so a test can prepare entries by
 * host path, call the function by system path, and look at the host again. The temp and current
 * folder tests use a TempDir instead and change process-wide settings, which they put back before
 * checking the result.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/core/Exception.h"
#include "platform/files/FileFunctions.h"
#include "platform/files/HostPath.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using testing_support::ScopedDrives;
using testing_support::TempDir;
using testing_support::WriteHostFile;

namespace {

class FileFunctions : public testing::Test {
protected:
    // Gives the host path behind a c: path, with the case taken literally. Checks made through it
    // do not depend on the case-insensitive lookup under test.
    fs::path C(const std::string& relative) const { return drives.Root() / "c" / relative; }
    // A failing ASSERT returns from this helper only; the calling test goes on.
    void MakeReadOnly(const fs::path& p) const { ASSERT_EQ(::chmod(p.c_str(), 0444), 0); }
    ScopedDrives drives;
};

TEST_F(FileFunctions, ForceDirectoriesMakesEveryMissingParent)
{
    EXPECT_TRUE(ForceDirectories("c:\\a\\b\\c"));
    EXPECT_TRUE(fs::is_directory(C("a/b/c")));
    EXPECT_TRUE(DirectoryExists("c:\\a\\b\\c\\"));
    EXPECT_TRUE(ForceDirectories("c:\\a\\b\\c\\"));  // already there
    EXPECT_TRUE(ForceDirectories("c:/x/y"));
    EXPECT_TRUE(fs::is_directory(C("x/y")));
    // A drive root has nothing to create and still counts as success.
    EXPECT_TRUE(ForceDirectories("c:\\"));
}

TEST_F(FileFunctions, ForceDirectoriesFailsBelowAFile)
{
    WriteHostFile(C("file"), "x");
    // A plain file stands where a parent folder is needed, so nothing can be made below it.
    EXPECT_FALSE(ForceDirectories("c:\\file\\sub"));
    EXPECT_FALSE(ForceDirectories(""));
}

TEST_F(FileFunctions, ForceDirectoriesReusesFoldersInAnotherCase)
{
    fs::create_directories(C("SSTEMP"));
    EXPECT_TRUE(ForceDirectories("c:\\sstemp\\sub"));
    EXPECT_TRUE(fs::is_directory(C("SSTEMP/sub")));
    // The host tells the two spellings apart, so this proves that no second folder was made beside
    // SSTEMP.
    EXPECT_FALSE(fs::exists(C("sstemp")));
}

TEST_F(FileFunctions, CreateDirMakesOneLevelOnly)
{
    EXPECT_TRUE(CreateDir("c:\\one"));
    // Unlike ForceDirectories, an existing folder is a failure here, and so is a missing parent.
    EXPECT_FALSE(CreateDir("c:\\one"));
    EXPECT_FALSE(CreateDir("c:\\missing\\two"));
    EXPECT_FALSE(CreateDir(""));
}

TEST_F(FileFunctions, ExistsTellsFilesFromDirectories)
{
    WriteHostFile(C("Data/List.DAT"), "5\r\n");
    EXPECT_TRUE(FileExists("c:\\data\\list.dat"));
    EXPECT_FALSE(FileExists("c:\\data"));
    EXPECT_TRUE(DirectoryExists("c:\\DATA"));
    EXPECT_FALSE(DirectoryExists("c:\\data\\list.dat"));
    EXPECT_FALSE(FileExists("c:\\data\\none.dat"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(DirectoryExists("c:\\"));
}

TEST_F(FileFunctions, DeleteFileRefusesReadOnlyFilesAndDirectories)
{
    WriteHostFile(C("plain.jpg"), "x");
    WriteHostFile(C("locked.jpg"), "x");
    MakeReadOnly(C("locked.jpg"));
    fs::create_directories(C("folder"));

    EXPECT_TRUE(DeleteFile("c:\\PLAIN.jpg"));
    EXPECT_FALSE(fs::exists(C("plain.jpg")));
    // POSIX unlink looks at the permissions of the folder, not of the file, so a bare unlink would
    // remove this one. The refusal has to come from a check of the file's own mode.
    EXPECT_FALSE(DeleteFile("c:\\locked.jpg"));
    EXPECT_TRUE(fs::exists(C("locked.jpg")));
    EXPECT_FALSE(DeleteFile("c:\\folder"));
    EXPECT_TRUE(fs::exists(C("folder")));
    EXPECT_FALSE(DeleteFile("c:\\plain.jpg"));  // gone already
}

TEST_F(FileFunctions, RemoveDirTakesEmptyDirectoriesOnly)
{
    fs::create_directories(C("empty"));
    WriteHostFile(C("full/f"), "x");
    EXPECT_TRUE(RemoveDir("c:\\empty"));
    EXPECT_FALSE(fs::exists(C("empty")));
    EXPECT_FALSE(RemoveDir("c:\\full"));
    // The path names a file, which is refused even though its folder exists.
    EXPECT_FALSE(RemoveDir("c:\\full\\f"));
}

TEST_F(FileFunctions, AttributesReadFromTheHostEntry)
{
    WriteHostFile(C("plain.txt"), "x");
    WriteHostFile(C("locked.txt"), "x");
    MakeReadOnly(C("locked.txt"));
    WriteHostFile(C(".hidden"), "x");
    fs::create_directories(C("dir"));
    ASSERT_EQ(::mkfifo(C("pipe").c_str(), 0644), 0);

    // The attributes are derived from the host entry: a regular file gives faArchive, missing
    // write permission adds faReadOnly, and a leading dot adds faHidden. A folder or a pipe gives
    // its own flag without faArchive. A missing entry gives -1, not 0.
    EXPECT_EQ(FileGetAttr("c:\\plain.txt"), faArchive);
    EXPECT_EQ(FileGetAttr("c:\\locked.txt"), faArchive | faReadOnly);
    EXPECT_EQ(FileGetAttr("c:\\.hidden"), faArchive | faHidden);
    EXPECT_EQ(FileGetAttr("c:\\dir"), faDirectory);
    EXPECT_EQ(FileGetAttr("c:\\pipe"), faSysFile);
    EXPECT_EQ(FileGetAttr("c:\\missing"), -1);
}

TEST(FileFunctionsTemp, UniqueTempFilesAreNewAndEmpty)
{
    TempDir dir;
    const std::string folder = dir.SystemPath();
    std::set<std::string> names;
    // The files stay on disk between rounds, so each call has to find a name not yet taken; the
    // set then holds 20 names only if none came twice.
    for (int i = 0; i < 20; ++i) {
        const std::string path = CreateUniqueTempFile(folder, "ZLB");
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(path.rfind(folder + "\\ZLB", 0), 0u) << path;
        EXPECT_EQ(path.substr(path.size() - 4), ".tmp");
        EXPECT_TRUE(FileExists(path));
        EXPECT_EQ(fs::file_size(HostPath(path)), 0u);
        names.insert(path);
    }
    EXPECT_EQ(names.size(), 20u);
}

TEST(FileFunctionsTemp, UniqueTempFileNeedsAnExistingFolder)
{
    TempDir dir;
    // Failure is raised as an exception here, not returned as an empty path.
    EXPECT_THROW(CreateUniqueTempFile(dir.SystemPath() + "\\missing", "ZLB"), EInOutError);
}

TEST(FileFunctionsTemp, TempDirectoryIsTheHostsInSystemForm)
{
    TempDir dir;
    const char* old = std::getenv("TMPDIR");
    // Copied before setenv, which may invalidate the text that getenv returned. Afterwards the old
    // pointer serves only to tell a variable that was set from one that was not.
    const std::string saved = old ? old : "";
    setenv("TMPDIR", dir.Path().c_str(), 1);
    const std::string temp = GetTempDirectory();
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    // The temp folder comes with a trailing backslash, though TMPDIR was set without one;
    // GetCurrentDir below gives none.
    EXPECT_EQ(temp, dir.SystemPath() + "\\");
}

TEST(FileFunctionsTemp, CurrentDirIsTheHostsInSystemForm)
{
    TempDir dir;
    const fs::path old = fs::current_path();
    fs::current_path(dir.Path());
    const std::string current = GetCurrentDir();
    // The current folder belongs to the whole process, so it is restored before the check and
    // before dir goes out of scope.
    fs::current_path(old);
    EXPECT_EQ(current, dir.SystemPath());
}

}  // namespace
