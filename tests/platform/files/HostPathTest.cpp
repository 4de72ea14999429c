/*
 * Checks the mapping between drive-letter paths and host paths: HostPath goes one way, SystemPath
 * the other, and DriveRoot with SetDrivesFolder decides where a drive's folder lies. A table
 * covers separators, dots and drive forms, a fixture with real entries covers names written in
 * another case, and single tests cover the current folder, the environment and when a drive folder
 * is made. The mapping depends on state of the whole process (environment variables, current
 * folder, drives folder), so the tests change that state through guard objects or put it back at
 * their end.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files/HostPath.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using testing_support::ScopedDrives;
using testing_support::TempDir;

namespace {

// Sets an environment variable for the lifetime of the object (unsets it for nullptr).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : FName(name)
    {
        // Copied into a string before the change below, since setenv and unsetenv may invalidate
        // the text getenv points to.
        if (const char* old = std::getenv(name)) FOld = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (FOld)
            setenv(FName.c_str(), FOld->c_str(), 1);
        else
            unsetenv(FName.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
private:
    std::string FName;
    // Empty when the variable was not set at all, which is not the same as set to "": the
    // destructor then unsets it.
    std::optional<std::string> FOld;
};

class ScopedCurrentDir {
public:
    // The initialiser runs before the body, so FOld gets the folder from before the change.
    explicit ScopedCurrentDir(const fs::path& dir) : FOld(fs::current_path()) { fs::current_path(dir); }
    ~ScopedCurrentDir() { fs::current_path(FOld); }
    ScopedCurrentDir(const ScopedCurrentDir&) = delete;
    ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;
private:
    fs::path FOld;
};

struct MappingCase {
    const char* name;
    const char* system;
    const char* underDrives;  // expected host path below the drives folder; nullptr: see host
    const char* host = nullptr;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of MappingCase;
// failures then show the case's name instead of raw bytes.
void PrintTo(const MappingCase& p, std::ostream* os) { *os << p.name; }

class PathMapping : public testing::TestWithParam<MappingCase> {
protected:
    ScopedDrives drives;
};

TEST_P(PathMapping, MapsToTheHostPath)
{
    const MappingCase& c = GetParam();
    const fs::path expected = c.underDrives ? drives.Root() / c.underDrives : fs::path(c.host);
    // Paths compare element by element, so a trailing separator counts: "c/" ends in an empty
    // element and would fail driveRoot, which expects "c".
    EXPECT_EQ(HostPath(c.system), expected);
}

// A ".." stops at the drive's root: in c:\a\..\..\..\b the first one drops a, the other two find
// nothing left to drop, and b lands in c/b.
INSTANTIATE_TEST_SUITE_P(Table, PathMapping, testing::Values(
    MappingCase{"cacheFile", "c:\\sstemp\\a.jpg", "c/sstemp/a.jpg"},
    MappingCase{"upperDrive", "C:\\SSTEMP", "c/SSTEMP"},
    MappingCase{"otherDrive", "d:\\x\\y", "d/x/y"},
    MappingCase{"slashSeparators", "d:/x/y", "d/x/y"},
    MappingCase{"mixedAndDoubled", "d:\\x//y\\\\z", "d/x/y/z"},
    MappingCase{"driveRoot", "c:\\", "c"},
    MappingCase{"driveAlone", "c:", "c"},
    MappingCase{"driveRelative", "c:a", "c/a"},
    MappingCase{"dotsResolved", "c:\\a\\.\\b\\..\\c", "c/a/c"},
    MappingCase{"dotDotStaysInDrive", "c:\\..\\..\\etc\\passwd", "c/etc/passwd"},
    MappingCase{"dotDotAfterFolders", "c:\\a\\..\\..\\..\\b", "c/b"},
    MappingCase{"driveZIsHostRoot", "z:\\usr\\lib", nullptr, "/usr/lib"},
    MappingCase{"driveZRoot", "Z:\\", nullptr, "/"},
    MappingCase{"driveZConfined", "z:\\..\\usr", nullptr, "/usr"},
    MappingCase{"rootedOnCurrentDrive", "\\usr\\lib", nullptr, "/usr/lib"},
    MappingCase{"empty", "", nullptr, ""}),
    [](const testing::TestParamInfo<MappingCase>& info) { return std::string(info.param.name); });

class CaseInsensitiveLookup : public testing::Test {
protected:
    void SetUp() override
    {
        // The entries differ from each other or from the requests in case only, so the host file
        // system must tell case apart.
        testing_support::WriteHostFile(drives.Root() / "c" / "Pics" / "Photo.JPG", "x");
        for (const char* variant : {"abc", "ABC", "Abc"}) fs::create_directories(drives.Root() / "c" / variant);
    }
    ScopedDrives drives;
};

TEST_F(CaseInsensitiveLookup, FindsAnEntryWrittenInAnotherCase)
{
    EXPECT_EQ(HostPath("c:\\pics\\photo.jpg"), drives.Root() / "c" / "Pics" / "Photo.JPG");
}

TEST_F(CaseInsensitiveLookup, KeepsTheMissingTailAsWritten)
{
    // PICS is found as Pics, but New does not exist, so it and what follows keep the spelling of
    // the request.
    EXPECT_EQ(HostPath("c:\\PICS\\New\\X.jpg"), drives.Root() / "c" / "Pics" / "New" / "X.jpg");
}

TEST_F(CaseInsensitiveLookup, PrefersTheExactNameThenTheFirstInByteOrder)
{
    EXPECT_EQ(HostPath("c:\\Abc"), drives.Root() / "c" / "Abc");
    // No entry is spelt aBC; of ABC, Abc and abc the first in byte order is ABC, as capitals sort
    // before small letters.
    EXPECT_EQ(HostPath("c:\\aBC"), drives.Root() / "c" / "ABC");
}

TEST_F(CaseInsensitiveLookup, PrefersTheExactNameInsideAFolderFoundInAnotherCase)
{
    testing_support::WriteHostFile(drives.Root() / "c" / "Pics" / "photo.jpg", "y");
    EXPECT_EQ(HostPath("c:\\pics\\photo.jpg"), drives.Root() / "c" / "Pics" / "photo.jpg");
    EXPECT_EQ(HostPath("c:\\pics\\PHOTO.jpg"), drives.Root() / "c" / "Pics" / "Photo.JPG");
}

TEST(HostPath, RelativePathsStartAtTheCurrentFolder)
{
    TempDir dir;
    fs::create_directories(dir.Path() / "Sub" / "Inner");
    ScopedCurrentDir here(dir.Path() / "Sub");
    // Read back rather than taken from dir, because the system reports the folder with symbolic
    // links resolved.
    const fs::path cwd = fs::current_path();
    EXPECT_EQ(HostPath("inner\\f.txt"), cwd / "Inner" / "f.txt");
    // Climbs out of Sub and finds it again as "sub", so only the missing y is added to the current
    // folder.
    EXPECT_EQ(HostPath("..\\sub\\y"), cwd / "y");
}

TEST(HostPath, SystemPathOfHostPaths)
{
    EXPECT_EQ(SystemPath("/opt/x/corvessa"), "z:\\opt\\x\\corvessa");
    EXPECT_EQ(SystemPath("/"), "z:\\");
    EXPECT_EQ(SystemPath("/opt/x/"), "z:\\opt\\x");
    EXPECT_EQ(SystemPath("/opt/./y/../x"), "z:\\opt\\x");
}

TEST(HostPath, SystemPathAndBackAgain)
{
    TempDir dir;
    fs::create_directories(dir.Path() / "Mixed Case");
    const fs::path folder = dir.Path() / "Mixed Case";
    EXPECT_EQ(HostPath(SystemPath(folder)), folder);
}

TEST(HostPath, DriveFoldersFollowTheCacheDirectoryRules)
{
    TempDir cache, home;
    // This variable would name the drives folder itself and come before the cache rules tested
    // here.
    ScopedEnv noDrives("CORVESSA_DRIVES", nullptr);
    ScopedEnv homeVar("HOME", home.Path().c_str());
    {
        ScopedEnv xdg("XDG_CACHE_HOME", cache.Path().c_str());
        EXPECT_EQ(DriveRoot('C'), cache.Path() / "corvessa" / "drives" / "c");
        EXPECT_TRUE(fs::is_directory(cache.Path() / "corvessa" / "drives" / "c"));
    }
    {
        // A relative XDG_CACHE_HOME is passed over and the folder falls back to .cache under HOME.
        ScopedEnv relativeXdg("XDG_CACHE_HOME", "relative/cache");
        EXPECT_EQ(DriveRoot('d'), home.Path() / ".cache" / "corvessa" / "drives" / "d");
    }
    EXPECT_EQ(DriveRoot('z'), fs::path("/"));
}

TEST(HostPath, TheDrivesFolderSetInProcessComesBeforeTheEnvironmentsUntilItIsCleared)
{
    TempDir set, named;
    ScopedEnv drives("CORVESSA_DRIVES", named.Path().c_str());
    const fs::path before = SetDrivesFolder(set.Path());
    EXPECT_EQ(DriveRoot('c'), set.Path() / "c");
    EXPECT_EQ(HostPath("c:\\sstemp\\a.jpg"), set.Path() / "c" / "sstemp" / "a.jpg");
    EXPECT_EQ(SetDrivesFolder(""), set.Path()) << "says what was set";
    EXPECT_EQ(DriveRoot('c'), named.Path() / "c");
    // The setting outlives the test, so the value found at the start is put back for those that
    // run later.
    SetDrivesFolder(before);
}

TEST(HostPath, ADriveFolderIsMadeOnItsFirstUseOnly)
{
    ScopedDrives drives;
    const fs::path root = DriveRoot('q');
    ASSERT_TRUE(fs::is_directory(root));
    fs::remove(root);
    // Mapping a path on the drive asks the file system nothing more about the drive's folder.
    EXPECT_EQ(HostPath("q:\\a.jpg"), root / "a.jpg");
    EXPECT_FALSE(fs::exists(root));
}

}  // namespace
