#include "tools/corvessa-pak/PakCommandLine.h"

#include <map>

#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "tools/corvessa-pak/ContactSheet.h"

namespace corvessa_pak {

namespace {

// Operand counts: the least and the most (-1: no limit).
const std::map<std::string, std::pair<int, int>> Commands = {
    {"create", {1, -1}}, {"list", {1, 1}},  {"extract", {2, 2}}, {"test", {1, 1}},
    {"check", {1, 1}},   {"render", {1, 1}}, {"help", {0, 0}},
};

// Renders beyond this would not fit the picture budget of the saver's own window anyway.
constexpr int MaxScreenSide = 16384;
constexpr int MaxJobs = 256;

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

TSize ParseSize(const std::string& option, const std::string& value)
{
    const size_t x = value.find('x');
    const auto width = x == std::string::npos ? std::nullopt : TryStrToInt(value.substr(0, x));
    const auto height = x == std::string::npos ? std::nullopt : TryStrToInt(value.substr(x + 1));
    if (!width || !height || *width < 1 || *height < 1 || *width > MaxScreenSide || *height > MaxScreenSide)
        Usage(option + " needs a size such as 1920x1080, each side from 1 to " + std::to_string(MaxScreenSide));
    return {*width, *height};
}

void ApplyOption(TPakCommandLine& line, const std::string& option, const std::vector<std::string>& args, size_t& i,
                 bool& qualityGiven)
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
    } else if (IsOption(option, "--fit")) {
        allowedFor("create");
        line.Fit = ParseSize("--fit", OptionValue(option, "--fit", args, i));
    } else if (IsOption(option, "--quality")) {
        allowedFor("create");
        const auto quality = TryStrToInt(OptionValue(option, "--quality", args, i));
        if (!quality || *quality < 1 || *quality > 100) Usage("--quality needs a number from 1 to 100");
        line.Quality = *quality;
        qualityGiven = true;
    } else if (IsOption(option, "--jobs")) {
        allowedFor("create");
        const auto jobs = TryStrToInt(OptionValue(option, "--jobs", args, i));
        if (!jobs || *jobs < 1 || *jobs > MaxJobs) Usage("--jobs needs a number from 1 to " + std::to_string(MaxJobs));
        line.Jobs = static_cast<unsigned>(*jobs);
    } else if (option == "--with-paths") {
        allowedFor("extract");
        line.WithPaths = true;
    } else if (option == "--check-crc") {
        allowedFor("extract");
        line.CheckCRC = true;
    } else if (option == "--json") {
        allowedFor("check");
        line.Json = true;
    } else if (IsOption(option, "--screen")) {
        allowedFor("render");
        line.Screen = ParseSize("--screen", OptionValue(option, "--screen", args, i));
    } else if (IsOption(option, "--out")) {
        allowedFor("render");
        line.OutDir = OptionValue(option, "--out", args, i);
        if (line.OutDir.empty()) Usage("--out needs a folder");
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
    bool qualityGiven = false;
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
            ApplyOption(line, arg, args, i, qualityGiven);
        } else {
            line.Operands.push_back(arg);
        }
    }
    if (levelGiven && line.Writer.Store) Usage("--store and --level exclude each other");
    if (line.IntervalSeconds != 0 && line.ShowDir.empty()) Usage("--interval needs --show");
    if (line.Fit && line.ShowDir.empty()) Usage("--fit needs --show");
    if (line.Jobs != 0 && line.ShowDir.empty()) Usage("--jobs needs --show");
    if (qualityGiven && !line.Fit) Usage("--quality needs --fit");
    if (line.Command == "render" && (line.Screen.cx == 0 || line.OutDir.empty()))
        Usage("render needs --screen WxH and --out DIR");
    CheckOperandCount(line, command->second);
    return line;
}

std::string PakHelpText()
{
    const std::string thumb = std::to_string(TContactSheet::ThumbWidth);
    return "usage: corvessa-pak COMMAND ...\n"
           "Makes and inspects the .pak picture archives that the Corvessa screen saver shows.\n"
           "\n"
           "  corvessa-pak create ARCHIVE FILE... [--level N | --store] [--plain-list]\n"
           "      Write ARCHIVE with each FILE as a member named by its base name.\n"
           "      --level N     zlib level for the members, 0 (none) to 9 (best); default 6\n"
           "      --store       keep the members uncompressed\n"
           "      --plain-list  leave the file list uncompressed\n"
           "      Members and the archive must stay below 2 GiB; names must be unique\n"
           "      (letter case aside) and at most 255 bytes long. Each FILE must be a file,\n"
           "      and not ARCHIVE itself under another name or through a link. ARCHIVE is\n"
           "      written under a temporary name beside the file it leads to and takes that\n"
           "      file's place once complete, so a failure leaves what was there as it was.\n"
           "\n"
           "  corvessa-pak create --show DIR ARCHIVE [--fit WxH [--quality Q]] [--interval SECONDS]\n"
           "                      [--jobs N] [--level N | --store] [--plain-list]\n"
           "      Make a show of the pictures in DIR: every file the saver can show (JPEG,\n"
           "      BMP, ICO, WMF, EMF and GIF, by the extensions jpg, jpeg, bmp, ico, wmf, emf\n"
           "      and gif in any letter case), in the order of their names (letter case\n"
           "      aside, numbers by value: 2.jpg before 10.jpg), with a list.dat naming them.\n"
           "      Each slide stays SECONDS (1 to " + std::to_string(MaxIntervalSeconds) + "; default " +
           std::to_string(DefaultIntervalSeconds) + ", the saver's own).\n"
           "      Every other file is left out with a warning naming it. A DIR with its own\n"
           "      list.dat is packed with that list as it is; --interval is then refused.\n"
           "      --fit WxH     make every JPEG, BMP, ICO, placeable WMF and EMF larger than W x H\n"
           "                    smaller, to fit inside it with its proportions kept (Lanczos\n"
           "                    resampling), and stand every JPEG upright by its EXIF\n"
           "                    orientation (without loss where the picture's size allows);\n"
           "                    the written JPEGs' orientation says normal. JPEGs made\n"
           "                    smaller are written again at quality Q (1 to 100, default 90)\n"
           "                    with 4:2:0 colour, keeping their colour profile; BMPs become\n"
           "                    24-bit BMPs and icons one opaque 32-bit image, as shown on\n"
           "                    black; metafiles keep their records and draw smaller through\n"
           "                    their headers (an EMF only where its drawing follows).\n"
           "                    Pictures that fit and stand upright go in byte for byte.\n"
           "                    GIFs, WMFs without the placeable header and EMFs drawn in\n"
           "                    physical units go in as they are, with a warning when they\n"
           "                    are larger.\n"
           "      Without --fit every picture goes in as it is, with a warning for each one\n"
           "      larger than a 1366x768 screen or lying on its side, and the command that\n"
           "      makes them fit and stand upright.\n"
           "      --jobs N      pictures worked on at once (default: one per processor); the\n"
           "                    archive is the same whatever N is\n"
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
           "      Nothing is written outside DIR: a member whose place, or one of whose\n"
           "      folders below DIR, is a symbolic link stops the extraction with an error\n"
           "      naming the link. Each member is written under a temporary name and takes\n"
           "      its own once whole, so a member that fails leaves nothing under its name.\n"
           "\n"
           "  corvessa-pak test ARCHIVE\n"
           "      Extract into a temporary folder with CRC checks, report each member, and\n"
           "      remove the folder again. Two members whose names are the same, letter case\n"
           "      aside, are an error: the later would overwrite the earlier in the saver's\n"
           "      cache.\n"
           "\n"
           "  corvessa-pak check ARCHIVE [--json]\n"
           "      Go through the show as the saver will: unpack it into a temporary cache\n"
           "      folder, read its list.dat, and load every slide with the saver's own parts.\n"
           "      Per slide: found or missing (letter case aside, as the saver looks), its\n"
           "      size or the exact message the saver would show, how it sits on screens of\n"
           "      1366x768, 1920x1080, 2560x1440 and 3840x2160 (centred, 40 pixels above the\n"
           "      middle): fits, overhangs (by how much on which side), or too small to notice\n"
           "      (under an eighth of the screen both ways); for a GIF its frames and one pass\n"
           "      at full speed (each frame at least 50 ms), though the saver shows its GIF\n"
           "      slides still, at their first frame; for a JPEG lying on its side or\n"
           "      mirrored by its EXIF orientation, how it lies. Then the members no slide uses.\n"
           "      Exit status 1 when the show would end or halt: the archive cannot be\n"
           "      unpacked, list.dat is missing or unreadable, or loading a slide raises the\n"
           "      saver's error box (a still picture missing, damaged or of a kind the saver\n"
           "      does not show, a GIF that cannot be opened). A GIF that is missing or does\n"
           "      not load is a warning (the saver shows the logo alone for it, or for a\n"
           "      missing one the GIF slide before it again): status 0.\n"
           "      --json writes one object instead:\n"
           "        archive (string), archiveError (string or null: the reader's message),\n"
           "        slideList (null when not unpacked, else {present, error: the saver's\n"
           "          message or null, intervalMs: number or null}),\n"
           "        showWarnings [string], errors (number), warnings (number),\n"
           "        unused [member names],\n"
           "        slides [{number, name, path (where the saver looks), kind (\"still\" or\n"
           "          \"gif\"), found, member (the file found, or null), loads, severity (\"ok\",\n"
           "          \"warning\" or \"error\"), problem (string or null), message (the\n"
           "          saver's message or null), and when it loads: width, height, for a GIF\n"
           "          frames and passMs, for a JPEG orientation (its EXIF orientation:\n"
           "          \"normal\", \"mirrored\", \"rotate-180\", \"flip\", \"transpose\",\n"
           "          \"rotate-90\", \"transverse\" or \"rotate-270\"), and screens [{width,\n"
           "          height, fit (\"fits\",\n"
           "          \"overhangs\" or \"small\"), left, right, top, bottom (pixels beyond\n"
           "          each edge)}]}].\n"
           "      Strings hold names as they are; bytes that are not UTF-8 appear as \\u00XX.\n"
           "\n"
           "  corvessa-pak render ARCHIVE --screen WxH --out DIR\n"
           "      Run the show on a screen of W x H pixels without a display and write what\n"
           "      it shows into DIR: slide-001.png, ... (the whole screen: the slide, the logo,\n"
           "      black around) and contact.png, every slide as a thumbnail " + thumb + " pixels\n"
           "      wide, " + std::to_string(TContactSheet::Columns) + " to a row, with its name beneath. The show halts on a\n"
           "      slide that cannot be put up, and the render stops there with status 1 (its\n"
           "      cell on the contact sheet is red). GIF slides show their first frame, as in\n"
           "      the show. Each file written is printed with its slide's name.\n"
           "\n"
           "Errors are reported on standard error as 'corvessa-pak: MESSAGE' with exit status 1;\n"
           "when the system refused a read or write, its reason follows the message. Warnings\n"
           "go to standard error as 'corvessa-pak: warning: MESSAGE'.\n"
           "list, extract and test take a file of no bytes, or one whose trailer states a\n"
           "negative number of members, for a damaged archive.\n"
           "SIGTERM, SIGINT and SIGHUP end every command after its temporary folders and\n"
           "files are removed.\n"
           "create, extract, test, check and render draw a progress bar on standard error\n"
           "when it is a terminal, and nothing when it is not: one line naming the member or\n"
           "slide at hand, its step of how many, and the share of the whole job done.\n";
}

}  // namespace corvessa_pak
