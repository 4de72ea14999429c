// Which window a command line opens.
#include <gtest/gtest.h>

#include "platform/files/CommandLine.h"
#include "shell/RunMode.h"
#include "tests/support/TestSupport.h"

namespace {
// The command line is kept as one raw string, with its quotes and blanks, because the test splits
// it itself before asking for the mode.
struct RunModeCase {
    const char* commandLine;  // the arguments after the program's name
    TRunMode mode;
};
// GoogleTest finds this function through the argument's namespace and prints the command line in
// place of the struct's raw bytes.
void PrintTo(const RunModeCase& c, std::ostream* os) { *os << '[' << c.commandLine << ']'; }
class RunModeTable : public testing::TestWithParam<RunModeCase> {};
}  // namespace

TEST_P(RunModeTable, FirstArgumentAloneDecides)
{
    EXPECT_EQ(RunModeFor(SplitCommandLine(GetParam().commandLine)), GetParam().mode) << GetParam().commandLine;
}

// The argument must be exactly /s or /c, in either case. "/p 1234" splits at the blank and leaves
// /p, while "/c:1234" stays one argument that is not /c. Quotes are dropped but a blank inside
// them is kept, so a quoted "/s " no longer matches.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, RunModeTable,
    testing::Values(RunModeCase{"/s", TRunMode::Saver}, RunModeCase{"/S", TRunMode::Saver},
                    RunModeCase{"/c", TRunMode::Configure}, RunModeCase{"/C", TRunMode::Configure},
                    RunModeCase{"\"/s\"", TRunMode::Saver}, RunModeCase{"  \t/s", TRunMode::Saver},
                    RunModeCase{"/s /c", TRunMode::Saver}, RunModeCase{"/c /s", TRunMode::Configure},
                    RunModeCase{"/c:1234", TRunMode::None}, RunModeCase{"/p 1234", TRunMode::None},
                    RunModeCase{"/a", TRunMode::None}, RunModeCase{"-s", TRunMode::None},
                    RunModeCase{"s", TRunMode::None}, RunModeCase{"/S2", TRunMode::None},
                    RunModeCase{"", TRunMode::None}, RunModeCase{"\"/s \"", TRunMode::None}),
    [](const auto& info) { return testing_support::CaseName(info.index, info.param.commandLine); });
