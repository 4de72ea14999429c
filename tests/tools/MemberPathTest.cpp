// Where members land: the path rule on its own, then every case through ExtractAll and
// through corvessa-pak, with a look at everything on disk afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "archive/MemberPath.h"
#include "archive/ZLBArchive.h"
#include "tests/archive/ArchiveBuilder.h"
#include "tests/archive/ArchiveFixture.h"
#include "tests/tools/PakToolRunner.h"

using namespace archive_test;
namespace fs = std::filesystem;
using ZLIBArchive::TZLBArchive;

namespace {

constexpr const char* DestinationError = "Unable to create destination path";

// Every entry below root, files and folders, as relative paths with "/".
std::set<std::string> EntriesBelow(const fs::path& root)
{
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        entries.insert(entry.path().lexically_relative(root).generic_string());
    return entries;
}

// The folders on the way to a file, and the file.
std::set<std::string> WithFolders(const std::string& file)
{
    std::set<std::string> entries;
    for (size_t slash = file.find('/'); slash != std::string::npos; slash = file.find('/', slash + 1))
        entries.insert(file.substr(0, slash));
    entries.insert(file);
    return entries;
}

struct Containment {
    const char* path;
    const char* folder;
    bool inside;
};

TEST(LandsInside, JudgesPathsAsTheFileFunctionsResolveThem)
{
    const Containment cases[] = {
        {"c:\\base\\a", "c:\\base", true},
        {"c:\\base\\a", "c:\\base\\\\", true},
        {"c:\\base", "c:\\base\\", false},             // the folder itself
        {"c:\\base\\.", "c:\\base", false},
        {"c:\\base\\..\\esc\\a", "c:\\base\\.", false},
        {"c:\\basement\\a", "c:\\base", false},        // a name that starts alike
        {"C:\\base\\a", "c:\\base", true},             // the drive letter in either case
        {"c:\\Base\\a", "c:\\base", false},            // other names byte for byte
        {"c:/base//a/", "c:\\base", true},
        {"c:\\base/.\\a", "c:/base", true},
        {"c:\\..\\..\\base\\a", "c:\\base", true},     // never above the drive
        {"c:\\base\\x\\..\\a", "c:\\base", true},
        {"c:", "c:\\", false},
        {"c:\\a", "c:", true},
        {"d:\\base\\a", "c:\\base", false},
        {"\\base\\a", "c:\\base", false},
        {"\\base\\a", "\\base", true},
        {"\\..\\base\\a", "\\base", true},
        {"c:base\\a", "c:\\", false},                  // drive-relative
        {"c:\\base\\a:b", "c:\\base", false},          // a stream of a
        {"c:\\base\\a", "c:\\ba:se", false},
        {"1:\\base\\a", "1:\\base", false},            // no drive letter, so a name with ":"
        {"out\\a", "out", true},
        {"out\\..\\a", "out", false},
        {"..\\out\\a", "..\\out", true},
        {"a", "", true},
        {"..\\a", "", false},
        {"..\\..\\a", "..", false},
        {"a", "\\", false},
    };
    for (const Containment& c : cases)
        EXPECT_EQ(ZLIBArchive::LandsInside(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
}

// One member, stored with a path, extracted with paths into a destination. landing is where
// it ends up below the drive folder of c:, or "" when it is refused.
struct Joined {
    std::string dest;
    std::string path;
    std::string name;
    std::string landing;
};

std::vector<Joined> JoinedCases()
{
    const std::string longName(255, 'n'), longPath(255, 'p');
    return {
        {"c:\\base\\.", ".\\esc", "a.txt", ""},  // c:\base\..\esc
        {"c:\\base\\.", "./esc", "a.txt", ""},
        {"c:\\base/.", ".\\esc", "a.txt", ""},
        {"c:\\base\\.", ".", "a.txt", ""},        // c:\base\..
        {"c:\\base\\.", "\\esc", "a.txt", "base/esc/a.txt"},
        {"c:\\base\\.", "", "a.txt", "base/a.txt"},
        {"c:\\base\\..", "", "a.txt", "a.txt"},   // the destination is c:\ itself
        {"c:\\base\\..", "\\x", "a.txt", "x/a.txt"},
        {"c:\\base\\..", ".\\x", "a.txt", "base/.../x/a.txt"},  // "..." is a name like any
        {"c:\\base\\..\\", "..", "a.txt", ""},
        {"c:\\base", ".\\x", "a.txt", ""},        // c:\base.\x, beside c:\base
        {"c:\\base", "pics", "a.txt", ""},        // c:\basepics
        {"c:\\base", "\\pics", "a.txt", "base/pics/a.txt"},
        {"C:\\base\\", "sub", "a.txt", "base/sub/a.txt"},
        {"c:/base/", "sub", "a.txt", "base/sub/a.txt"},
        {"c:\\base\\", "a/b\\c", "x.txt", "base/a/b/c/x.txt"},
        {"c:\\base\\", "\\\\a\\\\\\b\\\\", "x.txt", "base/a/b/x.txt"},
        {"c:\\base\\", "a//./b/.", "x.txt", "base/a/b/x.txt"},
        {"c:\\base\\", "sub\\..", "a.txt", ""},   // comes back inside, but names a parent
        {"c:\\base\\", "", "x/../a.txt", ""},
        {"c:\\base\\", "\\c:\\x", "a.txt", ""},
        {"c:\\base\\", "x:y", "a.txt", ""},
        {"c:\\base\\", "", "a.txt:evil", ""},
        {"c:\\base\\", "", "c:x", ""},
        {"c:\\base\\", "", ".", ""},
        {"c:\\base\\", "", "", ""},
        {"c:\\base\\", "", longName, "base/" + longName},
        {"c:\\base\\", longPath, longName, "base/" + longPath + "/" + longName},
        {"c:\\" + std::string(256, 'q') + "\\", "", "a.txt", ""},  // too long for the host
        {"c:base\\", "", "a.txt", ""},
        {"c:\\ba:se\\", "", "a.txt", ""},
    };
}

std::string Describe(const Joined& c) { return "dest " + c.dest + " path " + c.path + " name " + c.name; }

class MemberPaths : public ArchiveTest {
protected:
    std::string Archive(const std::string& path, const std::string& name) const
    {
        ArchiveBuilder builder;
        builder.AddStored(name, "member").path = path;
        return builder.Build();
    }
    testing_support::TempDir work;
    PakToolRunner tool{work.Path()};
};

TEST_F(MemberPaths, ExtractAllPutsTheMemberInsideOrRefusesIt)
{
    for (const Joined& c : JoinedCases()) {
        SCOPED_TRACE(Describe(c));
        fs::remove_all(C(""));
        TZLBArchive archive(nullptr);
        archive.SetExtractWithPath(true);
        archive.OpenArchive(Put("test.pak", Archive(c.path, c.name)));
        const std::string error = MessageOf([&] { archive.ExtractAll(c.dest); });
        std::set<std::string> expected{"test.pak"};
        if (c.landing.empty()) {
            EXPECT_EQ(error, DestinationError);
        } else {
            EXPECT_EQ(error, "no error");
            EXPECT_EQ(Read(c.landing), "member");
            expected.merge(WithFolders(c.landing));
        }
        EXPECT_EQ(EntriesBelow(drives.Root() / "c"), expected);
        for (const auto& drive : fs::directory_iterator(drives.Root())) EXPECT_EQ(drive.path().filename(), "c");
    }
}

// The tool names its destination by a host path, which it turns into a system path ending
// in "\"; the cases with such a destination run through it too.
TEST_F(MemberPaths, CorvessaPakExtractPutsTheMemberInsideOrRefusesIt)
{
    for (const Joined& c : JoinedCases()) {
        if (c.dest != "c:\\base\\") continue;
        SCOPED_TRACE(Describe(c));
        fs::remove_all(work.Path() / "base");
        testing_support::WriteHostFile(work.Path() / "x.pak", Archive(c.path, c.name));
        const Outcome o = tool.Run({"extract", "--with-paths", (work.Path() / "x.pak").string(),
                                    (work.Path() / "base").string()});
        std::set<std::string> expected{"x.pak", ".stdout", ".stderr"};
        if (c.landing.empty()) {
            EXPECT_EQ(o.status, 1);
            EXPECT_EQ(o.err, std::string("corvessa-pak: ") + DestinationError + "\n");
        } else {
            EXPECT_EQ(o.status, 0) << o.err;
            EXPECT_EQ(testing_support::ReadHostFile(work.Path() / c.landing), "member");
            expected.merge(WithFolders(c.landing));
        }
        EXPECT_EQ(EntriesBelow(work.Path()), expected);
    }
}

// A member name is extracted after a "\" wherever it goes, so the reader's verdict on a name
// is the same for every destination, and the authoring tool refuses to store exactly the
// names the reader would refuse to extract.
struct Name {
    std::string name;
    bool lands;
};

TEST_F(MemberPaths, TheReaderAndTheAuthoringToolShareOneRuleForNames)
{
    const Name cases[] = {
        {"a.jpg", true},       {"...", true},   {".hidden", true},     {"a..b", true},
        {"a b", true},         {"..", false},   {".", false},          {"a:b", false},
        {"c:x", false},        {"x.jpg:Zone.Identifier", false},       {std::string(255, 'n'), true},
    };
    for (const Name& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(C(""));
        TZLBArchive archive(nullptr);
        archive.OpenArchive(Put("test.pak", Archive("", c.name)));
        const std::string error = MessageOf([&] { archive.ExtractAll("c:\\sstemp\\"); });
        EXPECT_EQ(error, c.lands ? "no error" : DestinationError);
        std::set<std::string> expected{"test.pak"};
        if (c.lands) expected.merge(WithFolders("sstemp/" + c.name));
        EXPECT_EQ(EntriesBelow(drives.Root() / "c"), expected);

        fs::remove_all(work.Path() / "in");
        fs::create_directories(work.Path() / "in");
        // "." and ".." are the base names of host paths that end so.
        if (c.name != "." && c.name != "..") testing_support::WriteHostFile(work.Path() / "in" / c.name, "member");
        const std::string input = (work.Path() / "in").string() + "/" + c.name;
        const Outcome o = tool.Run({"create", (work.Path() / "n.pak").string(), input});
        if (c.lands) {
            EXPECT_EQ(o.status, 0) << o.err;
            EXPECT_TRUE(tool.Run({"list", (work.Path() / "n.pak").string()}).out.starts_with(c.name + "\t"));
        } else {
            EXPECT_EQ(o.status, 1);
            EXPECT_EQ(o.err, "corvessa-pak: Member name would not land inside the destination: " + c.name + "\n");
            EXPECT_FALSE(fs::exists(work.Path() / "n.pak"));
        }
        fs::remove(work.Path() / "n.pak");
    }
}

}  // namespace
