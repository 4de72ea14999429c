// What corvessa-pak says of an archive or a file is true: no bytes are no archive, a member
// count the trailer cannot mean is damage, members the saver's cache would merge are
// reported, what is not a file is said to be none at once, and a file that cannot be opened
// comes with the system's reason.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>

#include "tests/archive/ArchiveBuilder.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/CaseFolder.h"
#include "tests/tools/PakToolRunner.h"
#include "tests/tools/ShowFixtures.h"
#include "tests/tools/ToolFolderTest.h"

using archive_test::ArchiveBuilder;
using archive_test::Outcome;
using testing_support::WriteHostFile;
namespace fs = std::filesystem;

namespace {

// A tool that waits where it should not is ended instead of hanging the test.
bool EndedAfterAMinute()
{
    alarm(60);
    return true;
}

bool EndedAfterAMinuteWithoutOverridingPermissions()
{
    return EndedAfterAMinute() && archive_test::WithoutOverridingPermissions();
}

std::string WithCount(int32_t count)
{
    ArchiveBuilder builder;
    builder.AddStored("a.jpg", "picture");
    return builder.Build(0, count);
}

std::string Members(const std::vector<std::string>& names)
{
    ArchiveBuilder builder;
    for (const std::string& name : names) builder.AddStored(name, "picture " + name);
    return builder.Build(1);
}

struct Case {
    const char* what;
    std::function<void(const fs::path&)> setUp;  // makes the case's files in its folder
    std::vector<std::string> args;  // operands are taken in the case's folder (see CaseFolder.h)
    int status;
    std::string out;
    std::string err;  // "{}" stands for the case's folder, "{z}" for it in the system's form
    bool (*childSetup)() = EndedAfterAMinute;
};

// A case whose folder holds one file of these bytes.
auto Holding(const std::string& name, const std::string& bytes)
{
    return [=](const fs::path& at) { WriteHostFile(at / name, bytes); };
}

class PakVerdict : public tools_test::ToolFolderTest {};

TEST_F(PakVerdict, EachVerdictIsTrue)
{
    const std::string damaged = "corvessa-pak: The archive file appears to be corrupted\n";
    const std::string merged = ": the later would overwrite the earlier in the saver's cache\n";
    const Case cases[] = {
        {"test: a file of no bytes", Holding("x.pak", ""), {"test", "x.pak"}, 1, "", damaged},
        {"list: a file of no bytes", Holding("x.pak", ""), {"list", "x.pak"}, 1, "", damaged},
        {"extract: a file of no bytes", Holding("x.pak", ""), {"extract", "x.pak", "out"}, 1, "", damaged},
        {"test: a count of 2^31 members", Holding("x.pak", WithCount(INT32_MIN)), {"test", "x.pak"}, 1, "", damaged},
        {"list: a count of 2^31 members", Holding("x.pak", WithCount(INT32_MIN)), {"list", "x.pak"}, 1, "", damaged},
        {"extract: a count of -1 members", Holding("x.pak", WithCount(-1)), {"extract", "x.pak", "out"}, 1, "", damaged},
        {"test: a count of -1 members", Holding("x.pak", WithCount(-1)), {"test", "x.pak"}, 1, "", damaged},
        {"test: two members of the same name", Holding("x.pak", Members({"a.jpg", "a.jpg"})), {"test", "x.pak"}, 1,
         "ok\ta.jpg\n", "corvessa-pak: Two members named a.jpg" + merged},
        {"test: two names that differ in case alone", Holding("x.pak", Members({"a.jpg", "b.jpg", "A.JPG"})),
         {"test", "x.pak"}, 1, "ok\ta.jpg\nok\tb.jpg\n", "corvessa-pak: Two members named A.JPG" + merged},
        {"create: a pipe as a picture",
         [](const fs::path& at) { ASSERT_EQ(mkfifo((at / "pipe.jpg").c_str(), 0644), 0); },
         {"create", "x.pak", "pipe.jpg"}, 1, "", "corvessa-pak: Cannot open file {}/pipe.jpg: not a file\n"},
        {"create: a device as a picture", [](const fs::path&) {}, {"create", "x.pak", "/dev/zero"}, 1, "",
         "corvessa-pak: Cannot open file /dev/zero: not a file\n"},
        {"create: a folder as a picture", [](const fs::path& at) { fs::create_directories(at / "folder.jpg"); },
         {"create", "x.pak", "folder.jpg"}, 1, "", "corvessa-pak: Cannot open file {}/folder.jpg: not a file\n"},
        {"create --show: a link loop is left out",
         [](const fs::path& at) {
             WriteHostFile(at / "pics" / "a.bmp", tools_test::SolidBmp(4, 4, 0x00FF00));
             fs::create_symlink("l2.jpg", at / "pics" / "l1.jpg");
             fs::create_symlink("l1.jpg", at / "pics" / "l2.jpg");
         },
         {"create", "--show", "pics", "x.pak"}, 0, "",
         "corvessa-pak: warning: leaving out l1.jpg: too many levels of symbolic links\n"
         "corvessa-pak: warning: leaving out l2.jpg: too many levels of symbolic links\n"},
        {"create: a missing picture", [](const fs::path&) {}, {"create", "x.pak", "missing.jpg"}, 1, "",
         "corvessa-pak: Cannot open file {}/missing.jpg: no such file or directory\n"},
        {"list: an archive that may not be read",
         [](const fs::path& at) {
             WriteHostFile(at / "x.pak", Members({"a.jpg"}));
             fs::permissions(at / "x.pak", fs::perms::none);
         },
         {"list", "x.pak"}, 1, "", "corvessa-pak: Unable to open file ({z}\\x.pak): permission denied\n",
         EndedAfterAMinuteWithoutOverridingPermissions},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const fs::path folder = work.Path() / ("case-" + std::to_string(i));
        fs::create_directories(folder);
        c.setUp(folder);
        const Outcome o = tool.RunLimited(tools_test::InFolder(c.args, folder), c.childSetup);
        if (o.status == 125) {
            std::cout << c.what << ": cannot take the permission override from a privileged child; passed over\n";
            continue;
        }
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.out, c.out);
        EXPECT_EQ(o.err, tools_test::InFolder(c.err, folder));
    }
}

}  // namespace
