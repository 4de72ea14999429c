#pragma once
// What the tests of corvessa-pak as a program share: the built tool, a folder of the test's
// own that it runs in, and ways to put files there and read archives back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tests/tools/PakToolRunner.h"

namespace tools_test {

class ToolFolderTest : public testing::Test {
protected:
    void SetUp() override;

    archive_test::Outcome Run(const std::vector<std::string>& args) { return tool.Run(args); }
    // The host path of a place in the folder ("pics/a.jpg").
    std::string P(const std::string& relative) const;
    void Put(const std::string& relative, const std::string& bytes = "x");
    // The members in the order corvessa-pak list gives them.
    std::vector<std::string> MemberNames(const std::string& archive);

    testing_support::TempDir work;
    archive_test::PakToolRunner tool{work.Path()};
};

}  // namespace tools_test
