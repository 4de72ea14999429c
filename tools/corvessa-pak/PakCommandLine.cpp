#include "tools/corvessa-pak/PakCommandLine.h"

#include <map>

#include "platform/Convert.h"
#include "platform/Exception.h"

namespace corvessa_pak {

namespace {

// Operand counts: the least and the most (-1: no limit).
const std::map<std::string, std::pair<int, int>> Commands = {
    {"create", {1, -1}}, {"list", {1, 1}}, {"extract", {2, 2}}, {"test", {1, 1}}, {"help", {0, 0}},
};

[[noreturn]] void Usage(const std::string& problem)
{
    throw Exception(problem + " (see corvessa-pak --help)");
}

// The value of an option given as "--name=value" or as "--name value".
std::string OptionValue(const std::string& option, const std::string& name, const std::vector<std::string>& args,
                        size_t& i)
{
    if (option.size() > name.size()) return option.substr(name.size() + 1);
    return i + 1 < args.size() ? args[++i] : "";
}

bool IsOption(const std::string& option, const std::string& name)
{
    return option == name || option.starts_with(name + "=");
}

void ApplyOption(TPakCommandLine& line, const std::string& option, const std::vector<std::string>& args, size_t& i)
{
    auto allowedFor = [&](const char* command) {
        if (line.Command != command) Usage(option.substr(0, option.find('=')) + " does not apply to " + line.Command);
    };
    if (IsOption(option, "--level")) {
        allowedFor("create");
        const auto level = TryStrToInt(OptionValue(option, "--level", args, i));
        if (!level || *level < 0 || *level > 9) Usage("--level needs a number from 0 to 9");
        line.Writer.Level = *level;
    } else if (option == "--store") {
        allowedFor("create");
        line.Writer.Store = true;
    } else if (option == "--plain-list") {
        allowedFor("create");
        line.Writer.PlainList = true;
    } else if (IsOption(option, "--show")) {
        allowedFor("create");
        line.ShowDir = OptionValue(option, "--show", args, i);
        if (line.ShowDir.empty()) Usage("--show needs a folder");
    } else if (IsOption(option, "--interval")) {
        allowedFor("create");
        const std::string value = OptionValue(option, "--interval", args, i);
        const auto seconds = TryStrToInt(value);
        if (!seconds || *seconds < 1 || static_cast<uint32_t>(*seconds) > MaxIntervalSeconds || value[0] == '+')
            Usage("--interval needs a whole number of seconds from 1 to " + std::to_string(MaxIntervalSeconds));
        line.IntervalSeconds = static_cast<uint32_t>(*seconds);
    } else if (option == "--with-paths") {
        allowedFor("extract");
        line.WithPaths = true;
    } else if (option == "--check-crc") {
        allowedFor("extract");
        line.CheckCRC = true;
    } else {
        Usage("unknown option " + option);
    }
}

void CheckOperandCount(const TPakCommandLine& line, std::pair<int, int> range)
{
    auto [least, most] = range;
    // A show's archive is the only operand; without --show the files follow it.
    if (line.Command == "create") {
        least = line.ShowDir.empty() ? 2 : 1;
        most = line.ShowDir.empty() ? -1 : 1;
    }
    const int count = static_cast<int>(line.Operands.size());
    if (count < least || (most >= 0 && count > most)) Usage("wrong number of operands for " + line.Command);
}

}  // namespace

TPakCommandLine ParsePakCommandLine(const std::vector<std::string>& args)
{
    TPakCommandLine line;
    if (args.empty()) Usage("no command given");
    line.Command = args[0] == "--help" || args[0] == "-h" ? "help" : args[0];
    const auto command = Commands.find(line.Command);
    if (command == Commands.end()) Usage("unknown command " + line.Command);
    bool optionsEnded = false;
    bool levelGiven = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--help" || arg == "-h") {
                line.Command = "help";
                return line;
            }
            levelGiven = levelGiven || arg.starts_with("--level");
            ApplyOption(line, arg, args, i);
        } else {
            line.Operands.push_back(arg);
        }
    }
    if (levelGiven && line.Writer.Store) Usage("--store and --level exclude each other");
    if (line.IntervalSeconds != 0 && line.ShowDir.empty()) Usage("--interval needs --show");
    CheckOperandCount(line, command->second);
    return line;
}

std::string PakHelpText()
{
    return "usage: corvessa-pak COMMAND ...\n"
           "Makes and inspects the .pak picture archives that the Corvessa screen saver shows.\n"
           "\n"
           "  corvessa-pak create ARCHIVE FILE... [--level N | --store] [--plain-list]\n"
           "      Write ARCHIVE with each FILE as a member named by its base name.\n"
           "      --level N     zlib level for the members, 0 (none) to 9 (best); default 6\n"
           "      --store       keep the members uncompressed\n"
           "      --plain-list  leave the file list uncompressed\n"
           "      Members and the archive must stay below 2 GiB; names must be unique\n"
           "      (letter case aside) and at most 255 bytes long.\n"
           "\n"
           "  corvessa-pak create --show DIR ARCHIVE [--interval SECONDS] [--level N | --store]\n"
           "      Make a show of the pictures in DIR: every file the saver can show (JPEG,\n"
           "      BMP, ICO, WMF, EMF and GIF, by the extensions jpg, jpeg, bmp, ico, wmf, emf\n"
           "      and gif in any letter case), in the order of their names (letter case\n"
           "      aside, numbers by value: 2.jpg before 10.jpg), with a list.dat naming them.\n"
           "      Each slide stays SECONDS (1 to " + std::to_string(MaxIntervalSeconds) + "; default " +
           std::to_string(DefaultIntervalSeconds) + ", the saver's own).\n"
           "      Every other file is left out with a warning naming it. A DIR with its own\n"
           "      list.dat is packed with that list as it is; --interval is then refused.\n"
           "\n"
           "  corvessa-pak list ARCHIVE\n"
           "      One line per member, fields separated by tabs:\n"
           "      name, path, size in bytes, stored or deflated, CRC-32 in hexadecimal.\n"
           "      Control characters in names and paths show as \\x and two hex digits.\n"
           "\n"
           "  corvessa-pak extract ARCHIVE DIR [--with-paths] [--check-crc]\n"
           "      Write every member into DIR, as the screen saver does; existing files are\n"
           "      overwritten. --with-paths puts each member below DIR in its stored path;\n"
           "      --check-crc compares each written file with its recorded CRC-32.\n"
           "\n"
           "  corvessa-pak test ARCHIVE\n"
           "      Extract into a temporary folder with CRC checks, report each member, and\n"
           "      remove the folder again.\n"
           "\n"
           "Errors are reported on standard error as 'corvessa-pak: MESSAGE' with exit status 1;\n"
           "when the system refused a read or write, its reason follows the message. Warnings\n"
           "go to standard error as 'corvessa-pak: warning: MESSAGE'.\n"
           "create, extract and test draw a progress bar on standard error\n"
           "when it is a terminal.\n";
}

}  // namespace corvessa_pak
