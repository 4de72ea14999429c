// corvessa-pak create never destroys what was there before: a picture that is the archive
// under another name or through a link is refused, and the archive takes the place of the
// file at its path only once it is whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/archive/ArchiveBuilder.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/CaseFolder.h"
#include "tests/tools/PakToolRunner.h"
#include "tests/tools/ToolFolderTest.h"

using archive_test::Outcome;
using archive_test::PakToolRunner;
using testing_support::ReadHostFile;
using testing_support::WriteHostFile;
using tools_test::FolderTree;
using tools_test::InFolder;
using tools_test::ReadTree;
namespace fs = std::filesystem;

namespace {

struct Case {
    const char* what;
    std::function<void(const fs::path&)> setUp;  // makes the case's files in its folder
    std::vector<std::string> args;  // operands are taken in the case's folder (see CaseFolder.h)
    int status;
    std::string err;  // "{}" stands for the case's folder
    bool (*childSetup)() = nullptr;
};

class PakCreateKeeps : public tools_test::ToolFolderTest {
protected:
    // Runs case i in a folder of its own, expecting the command to change nothing there;
    // returns the folder.
    fs::path ExpectEverythingStays(const Case& c, size_t i)
    {
        const fs::path folder = work.Path() / ("case-" + std::to_string(i));
        c.setUp(folder);
        const FolderTree before = ReadTree(folder);
        const std::vector<std::string> args = InFolder(c.args, folder);
        const Outcome o = c.childSetup ? tool.RunLimited(args, c.childSetup) : tool.Run(args);
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.err, InFolder(c.err, folder));
        EXPECT_EQ(ReadTree(folder), before);
        return folder;
    }

    testing_support::TempDir work;
    PakToolRunner tool{work.Path()};
};

// Refused before anything is written: everything stays as it was, and nothing is added.
TEST_F(PakCreateKeeps, APictureThatIsTheArchiveIsRefusedAndEveryFileStays)
{
    const std::string picture = "a picture, not to be lost";
    const Case cases[] = {
        {"the archive is a symbolic link to a picture of the show",
         [&](const fs::path& at) {
             WriteHostFile(at / "sd" / "pics" / "a.jpg", picture);
             WriteHostFile(at / "sd" / "pics" / "b.bmp", "another picture");
             fs::create_symlink("pics/a.jpg", at / "sd" / "show.pak");
         },
         {"create", "--show", "sd/pics", "sd/show.pak"}, 1,
         "corvessa-pak: {}/sd/pics/a.jpg is the archive being written\n"},
        {"the archive is a hard link to a picture",
         [&](const fs::path& at) {
             WriteHostFile(at / "v3.jpg", picture);
             fs::create_hard_link(at / "v3.jpg", at / "hard3.pak");
         },
         {"create", "hard3.pak", "v3.jpg"}, 1, "corvessa-pak: {}/v3.jpg is the archive being written\n"},
        {"a picture is reached through a linked folder",
         [&](const fs::path& at) {
             WriteHostFile(at / "pics" / "a.jpg", picture);
             WriteHostFile(at / "b.jpg", "another picture");
             fs::create_directory_symlink("pics", at / "via");
             fs::create_symlink("pics/a.jpg", at / "x.pak");
         },
         {"create", "x.pak", "b.jpg", "via/a.jpg"}, 1, "corvessa-pak: {}/via/a.jpg is the archive being written\n"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        ExpectEverythingStays(cases[i], i);
    }
}

// The archive is written beside the file its path leads to, and put in that file's place once
// it is whole: a failure on the way leaves the old archive as it was and nothing beside it.
TEST_F(PakCreateKeeps, TheArchiveReplacesWhatWasThereOnlyWhenItIsWhole)
{
    archive_test::ArchiveBuilder old;
    old.AddStored("old.jpg", "the show that was there");
    const std::string oldArchive = old.Build();
    const std::string big(10000, 'b');  // stored as it is: over the limit
    const Case cases[] = {
        {"a write fails: the old archive stays",
         [&](const fs::path& at) {
             WriteHostFile(at / "show.pak", oldArchive);
             WriteHostFile(at / "big.jpg", big);
         },
         {"create", "show.pak", "big.jpg", "--store"}, 1, "corvessa-pak: Stream write error: file too large\n",
         archive_test::LimitFileSizeTo6000},
        {"a write fails through a link: the file it leads to stays",
         [&](const fs::path& at) {
             WriteHostFile(at / "shows" / "holiday.pak", oldArchive);
             WriteHostFile(at / "big.jpg", big);
             fs::create_symlink("shows/holiday.pak", at / "show.pak");
         },
         {"create", "show.pak", "big.jpg", "--store"}, 1, "corvessa-pak: Stream write error: file too large\n",
         archive_test::LimitFileSizeTo6000},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const fs::path folder = ExpectEverythingStays(cases[i], i);

        // Without the limit the same command goes through, and the link stays a link.
        FolderTree after = ReadTree(folder);
        const Outcome done = tool.Run({"create", (folder / "show.pak").string(), (folder / "big.jpg").string()});
        ASSERT_EQ(done.status, 0) << done.err;
        const fs::path written = fs::canonical(folder / "show.pak");
        after[fs::relative(written, folder).string()] = ReadHostFile(written);
        EXPECT_EQ(ReadTree(folder), after);
        const Outcome listed = tool.Run({"list", (folder / "show.pak").string()});
        EXPECT_EQ(listed.out.substr(0, listed.out.find('\t')), "big.jpg");
    }
}

}  // namespace
