/*
 * Keeps the program's arguments in one process-wide list that ParamCount and ParamStr read. Both
 * setters split a single command line by the same rules, drop the first entry, the program's name,
 * and replace the whole list. Index 0 is answered from the program's path instead, so it does not
 * depend on the arguments.
 */
#include "platform/files/CommandLine.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/HostProcess.h"
#include "platform/files/HostPath.h"

namespace {

// The cast keeps bytes from 0x80 up, as in UTF-8 text, from turning negative and counting as
// separators where char is signed.
bool IsSeparator(char c) { return static_cast<unsigned char>(c) < 33; }

// Arguments after the program's own name, as SetCommandLine found them.
std::vector<std::string>& Arguments()
{
    static std::vector<std::string> arguments;
    return arguments;
}

std::filesystem::path& ProgramOverride()
{
    static std::filesystem::path path;
    return path;
}

std::filesystem::path RunningProgram()
{
    if (!ProgramOverride().empty()) return ProgramOverride();
    return HostExecutable();
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine)
{
    std::vector<std::string> result;
    size_t i = 0;
    const size_t n = commandLine.size();
    while (true) {
        while (i < n && IsSeparator(commandLine[i])) ++i;
        if (i == n) return result;
        std::string argument;
        bool quoted = false;
        for (; i < n && (quoted || !IsSeparator(commandLine[i])); ++i) {
            // A quote is dropped and only toggles the state: a" "b gives the one argument a b, ""
            // gives an empty one, and an unclosed quote runs to the end.
            if (commandLine[i] == '"')
                quoted = !quoted;
            else
                argument += commandLine[i];
        }
        result.push_back(std::move(argument));
    }
}

std::string JoinCommandLine(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 0; i < argc; ++i) {
        std::string argument;
        // SplitCommandLine knows no escape for a quote, so one left inside an argument would shift
        // the boundaries of those after it.
        for (const char* p = argv[i]; *p; ++p)
            if (*p != '"') argument += *p;
        // Quoting lets empty arguments and those with separators survive the split: x, a b and an
        // empty one join as x "a b" "".
        const bool quote = argument.empty() || std::any_of(argument.begin(), argument.end(), IsSeparator);
        if (i > 0) line += ' ';
        line += quote ? '"' + argument + '"' : argument;
    }
    return line;
}

void SetCommandLine(int argc, const char* const* argv)
{
    auto all = SplitCommandLine(JoinCommandLine(argc, argv));
    if (!all.empty()) all.erase(all.begin());
    Arguments() = std::move(all);
}

void TakeHostCommandLine(int argc, const char* const* argv)
{
    auto all = SplitCommandLine(HostCommandLine(argc, argv));
    if (!all.empty()) all.erase(all.begin());
    Arguments() = std::move(all);
}

void SetProgramPath(const std::string& hostPath) { ProgramOverride() = hostPath; }

int ParamCount() { return static_cast<int>(Arguments().size()); }

std::string ParamStr(int index)
{
    if (index == 0) {
        const auto program = RunningProgram();
        return program.empty() ? std::string() : SystemPath(program);
    }
    if (index < 0 || index > ParamCount()) return std::string();
    return Arguments()[static_cast<size_t>(index - 1)];
}
