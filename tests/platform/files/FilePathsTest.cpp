/*
 * Checks the functions that take path strings apart and change them. They work on the text alone,
 * so no file or drive is set up here. A table runs each path through the four Extract functions,
 * and two further tests cover replacing an extension and adding or removing the trailing
 * backslash.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/files/FilePaths.h"

namespace {

struct PathParts {
    const char* path;
    const char* name;
    const char* folder;  // ExtractFilePath
    const char* dir;     // ExtractFileDir
    const char* ext;
};

// Test names cannot hold a backslash, so the label shows the path with slashes.
void PrintTo(const PathParts& p, std::ostream* os)
{
    // Walks up to the terminating NUL, so the empty path prints nothing.
    for (const char* c = p.path; *c; ++c) *os << (*c == '\\' ? '/' : *c);
}

class FilePathParts : public testing::TestWithParam<PathParts> {};

TEST_P(FilePathParts, SplitAtTheLastBackslashOrColon)
{
    const PathParts& p = GetParam();
    EXPECT_EQ(ExtractFileName(p.path), p.name);
    EXPECT_EQ(ExtractFilePath(p.path), p.folder);
    EXPECT_EQ(ExtractFileDir(p.path), p.dir);
    // Only a dot in the name part counts, so c:\my.dir\corvessa has no extension. The last dot
    // decides, giving .gz for a.tar.gz, and a name that starts with its only dot is all extension.
    EXPECT_EQ(ExtractFileExt(p.path), p.ext);
}

INSTANTIATE_TEST_SUITE_P(Paths, FilePathParts, testing::Values(
    PathParts{"c:\\sstemp\\a.jpg", "a.jpg", "c:\\sstemp\\", "c:\\sstemp", ".jpg"},
    PathParts{"c:\\my.dir\\corvessa", "corvessa", "c:\\my.dir\\", "c:\\my.dir", ""},
    PathParts{"d:name.GIF", "name.GIF", "d:", "d:", ".GIF"},
    PathParts{"c:\\", "", "c:\\", "c:\\", ""},
    PathParts{"\\x\\", "", "\\x\\", "\\x", ""},
    PathParts{"plain", "plain", "", "", ""},
    PathParts{"a.tar.gz", "a.tar.gz", "", "", ".gz"},
    PathParts{"c:\\b.GIF ", "b.GIF ", "c:\\", "c:\\", ".GIF "},
    PathParts{"c:\\pics\\.hidden", ".hidden", "c:\\pics\\", "c:\\pics", ".hidden"},
    PathParts{"", "", "", "", ""}));

TEST(FilePaths, ChangeFileExtReplacesOnlyTheNamesExtension)
{
    EXPECT_EQ(ChangeFileExt("c:\\prog\\corvessa.exe", ".pak"), "c:\\prog\\corvessa.pak");
    EXPECT_EQ(ChangeFileExt("c:\\my.dir\\corvessa", ".pak"), "c:\\my.dir\\corvessa.pak");
    EXPECT_EQ(ChangeFileExt("x.tar.gz", ".z"), "x.tar.z");
    // An empty extension removes the old one together with its dot.
    EXPECT_EQ(ChangeFileExt("c:\\a.jpg", ""), "c:\\a");
}

TEST(FilePaths, TrailingDelimiterIsAddedOrRemovedOnce)
{
    EXPECT_EQ(IncludeTrailingPathDelimiter("c:\\sstemp"), "c:\\sstemp\\");
    EXPECT_EQ(IncludeTrailingPathDelimiter("c:\\sstemp\\"), "c:\\sstemp\\");
    // Even an empty path gets the backslash, which turns it into a root path.
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "\\");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("c:\\sstemp\\"), "c:\\sstemp");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("c:\\sstemp\\\\"), "c:\\sstemp\\");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("c:\\sstemp"), "c:\\sstemp");
}

}  // namespace
