// corvessa-pak extract writes only inside its destination: no link found there is written
// through or descended into, and a member is put under its name only once it is whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/archive/ArchiveBuilder.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/CaseFolder.h"
#include "tests/tools/PakToolRunner.h"
#include "tests/tools/ToolFolderTest.h"

using archive_test::ArchiveBuilder;
using archive_test::Outcome;
using testing_support::WriteHostFile;
using tools_test::FolderTree;
using tools_test::InFolder;
using tools_test::ReadTree;
namespace fs = std::filesystem;

namespace {

// list.dat, then a.jpg, whose stored path is "\slides\".
std::string Show()
{
    ArchiveBuilder builder;
    builder.AddStored("list.dat", "7\r\na.jpg\r\n");
    builder.AddDeflated("a.jpg", "picture").path = "\\slides\\";
    return builder.Build(1);
}

// The same with a.jpg's content changed behind its CRC.
std::string DamagedShow()
{
    ArchiveBuilder builder;
    builder.AddStored("list.dat", "7\r\na.jpg\r\n");
    builder.AddStored("a.jpg", "picture").crc ^= 1;
    return builder.Build(1);
}

struct Case {
    const char* what;
    std::string archive;
    std::function<void(const fs::path&)> setUp;  // makes the case's files in its folder
    std::vector<std::string> args;  // taken in the case's folder, which holds the archive as show.pak
    std::string err;                // "{}" stands for the case's folder
    FolderTree added;               // what the command adds to the folder
};

class PakExtractConfined : public tools_test::ToolFolderTest {};

TEST_F(PakExtractConfined, NothingIsWrittenThroughALinkOrOutsideTheDestination)
{
    const std::string list = "7\r\na.jpg\r\n";
    const Case cases[] = {
        {"a link named like a member, letter case aside, to a file outside", Show(),
         [](const fs::path& at) {
             WriteHostFile(at / "outside" / "victim.txt", "precious");
             fs::create_directories(at / "dest");
             fs::create_symlink("../outside/victim.txt", at / "dest" / "LIST.DAT");
         },
         {"extract", "show.pak", "dest"},
         "corvessa-pak: Cannot create file {}/dest/LIST.DAT: {}/dest/LIST.DAT is a symbolic link\n", {}},
        {"a link to nothing named like a member", Show(),
         [](const fs::path& at) {
             fs::create_directories(at / "outside");
             fs::create_directories(at / "dest");
             fs::create_symlink("../outside/new.jpg", at / "dest" / "a.jpg");
         },
         {"extract", "show.pak", "dest"},
         "corvessa-pak: Cannot create file {}/dest/a.jpg: {}/dest/a.jpg is a symbolic link\n",
         {{"dest/list.dat", list}}},
        {"with paths, a linked folder", Show(),
         [](const fs::path& at) {
             fs::create_directories(at / "outside");
             fs::create_directories(at / "deep");
             fs::create_directory_symlink("../outside", at / "deep" / "slides");
         },
         {"extract", "show.pak", "deep", "--with-paths"},
         "corvessa-pak: Cannot create file {}/deep/slides/a.jpg: {}/deep/slides is a symbolic link\n",
         {{"deep/list.dat", list}}},
        {"a member that fails leaves the file of its name as it was", DamagedShow(),
         [](const fs::path& at) { WriteHostFile(at / "dest" / "a.jpg", "the picture that was there"); },
         {"extract", "show.pak", "dest", "--check-crc"}, "corvessa-pak: File (1) is corrupt\n",
         {{"dest/list.dat", list}}},
        {"a member that fails leaves nothing under its name", DamagedShow(),
         [](const fs::path& at) { fs::create_directories(at / "dest"); },
         {"extract", "show.pak", "dest", "--check-crc"}, "corvessa-pak: File (1) is corrupt\n",
         {{"dest/list.dat", list}}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const fs::path folder = work.Path() / ("case-" + std::to_string(i));
        WriteHostFile(folder / "show.pak", c.archive);
        c.setUp(folder);
        FolderTree expected = ReadTree(folder);
        expected.insert(c.added.begin(), c.added.end());
        const Outcome o = tool.Run(InFolder(c.args, folder));
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, InFolder(c.err, folder));
        EXPECT_EQ(ReadTree(folder), expected);
    }
}

}  // namespace
