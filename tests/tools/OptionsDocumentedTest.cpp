// The options of corvessa-pak and of corvessa-gif play, as their tables of rules know them,
// against the two places a user reads about them: the manual page (as the build configures
// it) and the usage text the program prints. An option added to a table without its page
// entry, or a page entry left behind by an option taken away, fails here.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "tests/support/TestSupport.h"
#include "tests/tools/PakToolRunner.h"
#include "tools/corvessa-gif/GifCommands.h"
#include "tools/corvessa-gif/PlayOptions.h"
#include "tools/corvessa-pak/PakCommandLine.h"

namespace fs = std::filesystem;

namespace {

using TNames = std::set<std::string>;

std::string PakHelpOutput()
{
    testing_support::TempDir scratch;
    const archive_test::Outcome outcome = archive_test::PakToolRunner(scratch.Path()).Run({"--help"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return outcome.out;
}

std::string GifHelpOutput()
{
    std::ostringstream out, err;
    EXPECT_EQ(corvessa_gif::RunGifCommand({"--help"}, out, err), 0) << err.str();
    return out.str();
}

struct TToolCase {
    const char* Tool;
    std::vector<std::string> (*TableNames)();
    std::string (*HelpOutput)();
};

// The names an option's tag in the page's OPTIONS section gives: the line after .TP, as
// ".BI \-\-level " N"" or ".BR \-\-help ", " \-h".
TNames ManPageOptions(const fs::path& page)
{
    std::istringstream text(testing_support::ReadHostFile(page));
    const std::regex name(R"((^|[ "])(--?[a-z][a-z0-9-]*))");
    TNames names;
    bool inOptions = false, tag = false;
    for (std::string line; std::getline(text, line);) {
        if (line.starts_with(".SH ")) inOptions = line == ".SH OPTIONS";
        if (inOptions && tag) {
            line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
            for (auto match = std::sregex_iterator(line.begin(), line.end(), name); match != std::sregex_iterator();
                 ++match)
                names.insert((*match)[2]);
        }
        tag = line == ".TP";
    }
    return names;
}

// The names that begin the usage text's option lines: "  --fit WxH   what it does" gives
// --fit, "  --help, -h   ..." --help and -h. Prose that merely mentions an option is no
// such line: the names stand apart from the text by two spaces or more.
TNames HelpOptions(const std::string& help)
{
    std::istringstream text(help);
    const std::regex optionLine(R"(^ +(-[^ ]*(?: [^ ]+)*?)  +[^ ].*)");
    TNames names;
    for (std::string line; std::getline(text, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, optionLine)) continue;
        std::istringstream head(match[1].str());
        for (std::string word; head >> word;)
            if (word.starts_with("-")) names.insert(word.ends_with(",") ? word.substr(0, word.size() - 1) : word);
    }
    return names;
}

// The names in want that have is missing, for the failure message.
std::string Missing(const TNames& want, const TNames& have)
{
    std::string missing;
    for (const std::string& name : want)
        if (!have.contains(name)) missing += " " + name;
    return missing;
}

void PrintTo(const TToolCase& tool, std::ostream* out)
{
    *out << tool.Tool;
}

class OptionsDocumented : public testing::TestWithParam<TToolCase> {
protected:
    TNames Table() const
    {
        const std::vector<std::string> names = GetParam().TableNames();
        return {names.begin(), names.end()};
    }
    TNames ManPage() const
    {
        return ManPageOptions(fs::path(CORVESSA_MAN_DIR) / (std::string(GetParam().Tool) + ".1"));
    }
};

TEST_P(OptionsDocumented, EveryOptionOfTheTableHasItsEntryInTheManPage)
{
    ASSERT_FALSE(Table().empty());
    EXPECT_EQ(Missing(Table(), ManPage()), "");
}

TEST_P(OptionsDocumented, EveryOptionTheManPageDocumentsIsInTheTable)
{
    ASSERT_FALSE(ManPage().empty()) << "no option found in the OPTIONS section of " << GetParam().Tool << "(1)";
    EXPECT_EQ(Missing(ManPage(), Table()), "");
}

TEST_P(OptionsDocumented, EveryOptionOfTheTableHasItsLineInTheUsageText)
{
    EXPECT_EQ(Missing(Table(), HelpOptions(GetParam().HelpOutput())), "");
}

INSTANTIATE_TEST_SUITE_P(Tools, OptionsDocumented,
                         testing::Values(TToolCase{"corvessa-pak", corvessa_pak::PakOptionNames, PakHelpOutput},
                                         TToolCase{"corvessa-gif", corvessa_gif::PlayOptionNames, GifHelpOutput}),
                         [](const auto& info) {
                             std::string name = info.param.Tool;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
