// On Windows the program's own path is the executable's, in the system's form as it stands.
#include <gtest/gtest.h>

#include "platform/files/CommandLine.h"

namespace {

TEST(Win32Program, ProgramPathIsTheRunningExecutable)
{
    const char* argv[] = {"some-other-name"};
    SetCommandLine(1, argv);
    const std::string self = ParamStr(0);
    ASSERT_GT(self.size(), 3u);
    EXPECT_EQ(self.substr(1, 2), ":\\");
    EXPECT_EQ(self.find('/'), std::string::npos);
    EXPECT_EQ(self.substr(self.rfind('\\') + 1), "platform_files_tests.exe");
    SetCommandLine(0, nullptr);
}

}  // namespace
