/*
 * Checks how a command line is split into arguments, how argv is joined into such a line, and how
 * the stored arguments are read back. Splitting and joining are tested alone on strings, then
 * against each other in a round trip. The ParamCount and ParamStr tests first hand an argv to
 * SetCommandLine, which keeps state that outlives the call, so their fixture clears it after each
 * test.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/CommandLine.h"

namespace {

using Args = std::vector<std::string>;

struct SplitCase {
    const char* name;
    std::string line;
    Args arguments;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of SplitCase; failures
// then show the case's name.
void PrintTo(const SplitCase& p, std::ostream* os) { *os << p.name; }

class CommandLineSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, GivesTheArguments) { EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().arguments); }

// Quotes group but are dropped, so a"b c"d gives the single argument ab cd, and an empty pair
// still yields an argument. Control bytes separate as blanks do, while 0x7F, 0xA0 and 0xFF do not;
// a comparison on signed char would get the last two wrong. The NUL row passes its length, 5,
// because a plain literal would end at /s.
INSTANTIATE_TEST_SUITE_P(Lines, CommandLineSplit, testing::Values(
    SplitCase{"quotedSwitch", "\"/s\"", {"/s"}},
    SplitCase{"configureWithHandle", "/c:1234", {"/c:1234"}},
    SplitCase{"previewWithHandle", "/p 1234", {"/p", "1234"}},
    SplitCase{"slashA", "/a", {"/a"}},
    SplitCase{"dash", "-s", {"-s"}},
    SplitCase{"bare", "s", {"s"}},
    SplitCase{"longer", "/S2", {"/S2"}},
    SplitCase{"empty", "", {}},
    SplitCase{"onlyBlanks", " \t ", {}},
    SplitCase{"twoSwitches", "/s /c", {"/s", "/c"}},
    SplitCase{"controlBytesSeparate", "\t/s\x01\x1f/c\r\n", {"/s", "/c"}},
    SplitCase{"nulSeparates", std::string("/s\0/c", 5), {"/s", "/c"}},
    SplitCase{"quotesInsideArgument", "a\"b c\"d", {"ab cd"}},
    SplitCase{"quotedBlanksKept", "prog \"c:\\my pics\\x\" /s", {"prog", "c:\\my pics\\x", "/s"}},
    SplitCase{"openQuoteRunsToEnd", "\"open x  y", {"open x  y"}},
    SplitCase{"emptyQuotes", "x \"\" y", {"x", "", "y"}},
    SplitCase{"deleteIsNoSeparator", "a\x7f" "b", {"a\x7f" "b"}},
    SplitCase{"highBytesAreNoSeparators", "\xa0/s\xff", {"\xa0/s\xff"}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(CommandLine, JoinQuotesWhatWouldOtherwiseSplit)
{
    const char* argv[] = {"corvessa", "/s", "a b", "", "q\"x", "tab\there"};
    // A quote inside an argument is dropped, not escaped: q"x comes out as qx.
    EXPECT_EQ(JoinCommandLine(6, argv), "corvessa /s \"a b\" \"\" qx \"tab\there\"");
}

TEST(CommandLine, SplittingTheJoinedLineGivesArgvBack)
{
    // No argument here holds a quote, since joining would lose it. The "\x01" has to be quoted by
    // the join, or the split would take it for a separator.
    const char* argv[] = {"/opt/x/corvessa", "/c", "two words", "", "\x01", "plain"};
    EXPECT_EQ(SplitCommandLine(JoinCommandLine(6, argv)), Args(argv, argv + 6));
}

class ProgramArguments : public testing::Test {
protected:
    // Empties the stored command line, so that no later test reads arguments whose argv array is
    // gone.
    ~ProgramArguments() override { SetCommandLine(0, nullptr); }
};

TEST_F(ProgramArguments, CountAfterTheProgramName)
{
    const char* argv[] = {"corvessa", "/s", "/c"};
    SetCommandLine(3, argv);
    EXPECT_EQ(ParamCount(), 2);
    EXPECT_EQ(ParamStr(1), "/s");
    EXPECT_EQ(ParamStr(2), "/c");
    // An index out of range gives an empty string, not an error.
    EXPECT_EQ(ParamStr(3), "");
    EXPECT_EQ(ParamStr(-1), "");
}

TEST_F(ProgramArguments, AnEmptyArgumentStillCounts)
{
    const char* argv[] = {"corvessa", "", "/s"};
    SetCommandLine(3, argv);
    EXPECT_EQ(ParamCount(), 2);
    // ParamStr answers the same for an empty argument as for a missing one; only ParamCount tells
    // them apart.
    EXPECT_EQ(ParamStr(1), "");
    EXPECT_EQ(ParamStr(2), "/s");
}

TEST_F(ProgramArguments, NoArgumentsAtAll)
{
    const char* argv[] = {"corvessa"};
    SetCommandLine(1, argv);
    EXPECT_EQ(ParamCount(), 0);
    EXPECT_EQ(ParamStr(1), "");
}

TEST_F(ProgramArguments, ProgramPathIsTheRunningBinaryInSystemForm)
{
    const char* argv[] = {"some-other-name"};
    SetCommandLine(1, argv);
    const std::string self = ParamStr(0);
    EXPECT_EQ(self.substr(0, 3), "z:\\");
    EXPECT_EQ(self.find('/'), std::string::npos);
    // The name the process was started under plays no part.
    EXPECT_EQ(self.substr(self.rfind('\\') + 1), "platform_files_tests");
}

}  // namespace
