// The confined extraction keeps its destination open from one member to the next; a
// destination removed meanwhile is made again for the next member, as the reader makes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/archive/ArchiveBuilder.h"
#include "tests/archive/ArchiveFixture.h"
#include "tools/corvessa-pak/ConfinedExtract.h"

using archive_test::ArchiveBuilder;

namespace {

class ConfinedArchive : public archive_test::ArchiveTest {
protected:
    void Open(const ArchiveBuilder& builder) { archive.OpenArchive(Put("test.pak", builder.Build())); }
    corvessa_pak::TConfinedArchive archive;
};

TEST_F(ConfinedArchive, ADestinationRemovedBetweenMembersIsMadeAgain)
{
    ArchiveBuilder builder;
    builder.AddDeflated("a.bin", std::string(3000, 'a'));
    // The folder is set on the builder's entry; SetExtractWithPath below makes it count.
    builder.AddDeflated("b.bin", std::string(4000, 'b')).path = "\\sub\\";
    builder.AddStored("c.bin", "ccc");
    builder.AddStored("d.bin", "ddd");
    Open(builder);
    archive.SetExtractWithPath(true);
    archive.OnFileExtracted = [&](const std::string& name) {
        if (name.ends_with("a.bin") || name.ends_with("c.bin")) std::filesystem::remove_all(C("out"));
    };
    archive.ExtractAll("c:\\out\\");
    EXPECT_FALSE(Exists("out/a.bin"));
    EXPECT_FALSE(Exists("out/sub/b.bin"));
    EXPECT_FALSE(Exists("out/c.bin"));
    EXPECT_EQ(Read("out/d.bin"), "ddd");
}

// A folder handle that is kept open follows the folder through a rename. Writing b.bin through the
// old handle would put it in aside, so the test checks both that it is absent there and that a new
// out holds it.
TEST_F(ConfinedArchive, ADestinationMovedAsideLeavesItsMembersAndGetsTheRestInANewOne)
{
    ArchiveBuilder builder;
    builder.AddStored("a.bin", "aaa");
    builder.AddStored("b.bin", "bbb");
    Open(builder);
    archive.OnFileExtracted = [&](const std::string& name) {
        if (name.ends_with("a.bin")) std::filesystem::rename(C("out"), C("aside"));
    };
    archive.ExtractAll("c:\\out\\");
    EXPECT_EQ(Read("aside/a.bin"), "aaa");
    EXPECT_FALSE(Exists("aside/b.bin"));
    EXPECT_EQ(Read("out/b.bin"), "bbb");
}

}  // namespace
