/*
 * Gives each test a folder to work in, with host paths built from relative names, and reads an
 * archive's member names back through the tool's own list command.
 */
#include "tests/tools/ToolFolderTest.h"

#include <filesystem>

namespace tools_test {

void ToolFolderTest::SetUp()
{
    // Stops the test before its body when the tool is absent.
    ASSERT_TRUE(std::filesystem::is_regular_file(archive_test::ToolPath())) << "build corvessa-pak";
}

std::string ToolFolderTest::P(const std::string& relative) const { return (work.Path() / relative).string(); }

void ToolFolderTest::Put(const std::string& relative, const std::string& bytes)
{
    testing_support::WriteHostFile(work.Path() / relative, bytes);
}

std::vector<std::string> ToolFolderTest::MemberNames(const std::string& archive)
{
    const archive_test::Outcome listed = Run({"list", archive});
    EXPECT_EQ(listed.status, 0) << listed.err;
    std::vector<std::string> names;
    // The name is what precedes a line's first tab, and the next line starts one past the newline.
    for (size_t at = 0; at < listed.out.size(); at = listed.out.find('\n', at) + 1)
        names.push_back(listed.out.substr(at, listed.out.find('\t', at) - at));
    return names;
}

}  // namespace tools_test
