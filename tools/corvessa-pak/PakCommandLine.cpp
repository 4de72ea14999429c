#include "tools/corvessa-pak/PakCommandLine.h"

#include <charconv>
#include <map>

#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "shell/SlidePlacement.h"
#include "tools/corvessa-pak/ContactSheet.h"
#include "tools/corvessa-pak/ForeignPictures.h"

namespace corvessa_pak {

namespace {

// Operand counts: the least and the most (-1: no limit).
const std::map<std::string, std::pair<int, int>> Commands = {
    {"create", {1, -1}}, {"list", {1, 1}},  {"extract", {2, 2}}, {"test", {1, 1}},
    {"check", {1, 1}},   {"render", {1, 1}}, {"install", {1, 1}}, {"uninstall", {1, 1}}, {"help", {0, 0}},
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

uint64_t ParseSeed(const std::string& value)
{
    uint64_t seed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
    if (value.empty() || error != std::errc() || end != value.data() + value.size())
        Usage("--seed needs a whole number from 0 to " + std::to_string(UINT64_MAX));
    return seed;
}

// What the options given so far say beyond the command line itself.
struct TGiven {
    bool Level = false;
    bool Quality = false;
};

using TApply = void (*)(TPakCommandLine& line, const std::string& value, TGiven& given);

// An option: its name, whether a value follows it ("--name=value" or "--name value"), the
// commands it belongs to, and what it does to the command line.
struct TOptionRule {
    const char* Name;
    bool TakesValue;
    const char* Command;
    const char* OtherCommand;  // null when only one command takes it
    TApply Apply;
};

const TOptionRule OptionRules[] = {
    {"--level", true, "create", nullptr,
     [](TPakCommandLine& line, const std::string& value, TGiven& given) {
         const auto level = TryStrToInt(value);
         if (!level || *level < 0 || *level > 9) Usage("--level needs a number from 0 to 9");
         line.Writer.Level = *level;
         given.Level = true;
     }},
    {"--store", false, "create", nullptr,
     [](TPakCommandLine& line, const std::string&, TGiven&) { line.Writer.Store = true; }},
    {"--plain-list", false, "create", nullptr,
     [](TPakCommandLine& line, const std::string&, TGiven&) { line.Writer.PlainList = true; }},
    {"--show", true, "create", nullptr,
     [](TPakCommandLine& line, const std::string& value, TGiven&) {
         if (value.empty()) Usage("--show needs a folder");
         line.ShowDir = value;
     }},
    {"--interval", true, "create", nullptr,
     [](TPakCommandLine& line, const std::string& value, TGiven&) {
         const auto seconds = TryStrToInt(value);
         if (!seconds || *seconds < 1 || static_cast<uint32_t>(*seconds) > MaxIntervalSeconds || value[0] == '+')
             Usage("--interval needs a whole number of seconds from 1 to " + std::to_string(MaxIntervalSeconds));
         line.IntervalSeconds = static_cast<uint32_t>(*seconds);
     }},
    {"--fit", true, "create", nullptr,
     [](TPakCommandLine& line, const std::string& value, TGiven&) {
         line.Fit = ParseSize("--fit", value);
         if (line.Fit->cy <= 2 * SlideLift)
             Usage("--fit needs a screen more than " + std::to_string(2 * SlideLift) +
                   " pixels high: slides stand " + std::to_string(SlideLift) +
                   " pixels above the middle, so a screen shows them whole only within its height less " +
                   std::to_string(2 * SlideLift));
     }},
    {"--recursive", false, "create", nullptr,
     [](TPakCommandLine& line, const std::string&, TGiven&) { line.Recursive = true; }},
    {"--shuffle", false, "create", nullptr,
     [](TPakCommandLine& line, const std::string&, TGiven&) { line.Shuffle = true; }},
    {"--seed", true, "create", nullptr,
     [](TPakCommandLine& line, const std::string& value, TGiven&) { line.Seed = ParseSeed(value); }},
    {"--strict", false, "create", nullptr,
     [](TPakCommandLine& line, const std::string&, TGiven&) { line.Strict = true; }},
    {"--name", true, "install", nullptr,
     [](TPakCommandLine& line, const std::string& value, TGiven&) {
         if (value.empty()) Usage("--name needs a name");
         line.Name = value;
     }},
    {"--quality", true, "create", nullptr,
     [](TPakCommandLine& line, const std::string& value, TGiven& given) {
         const auto quality = TryStrToInt(value);
         if (!quality || *quality < 1 || *quality > 100) Usage("--quality needs a number from 1 to 100");
         line.Quality = *quality;
         given.Quality = true;
     }},
    {"--jobs", true, "create", nullptr,
     [](TPakCommandLine& line, const std::string& value, TGiven&) {
         const auto jobs = TryStrToInt(value);
         if (!jobs || *jobs < 1 || *jobs > MaxJobs) Usage("--jobs needs a number from 1 to " + std::to_string(MaxJobs));
         line.Jobs = static_cast<unsigned>(*jobs);
     }},
    {"--with-paths", false, "extract", nullptr,
     [](TPakCommandLine& line, const std::string&, TGiven&) { line.WithPaths = true; }},
    {"--check-crc", false, "extract", nullptr,
     [](TPakCommandLine& line, const std::string&, TGiven&) { line.CheckCRC = true; }},
    {"--json", false, "check", nullptr, [](TPakCommandLine& line, const std::string&, TGiven&) { line.Json = true; }},
    {"--screen", true, "render", "check",
     [](TPakCommandLine& line, const std::string& value, TGiven&) { line.Screen = ParseSize("--screen", value); }},
    {"--out", true, "render", nullptr,
     [](TPakCommandLine& line, const std::string& value, TGiven&) {
         if (value.empty()) Usage("--out needs a folder");
         line.OutDir = value;
     }},
};

void ApplyOption(TPakCommandLine& line, const std::string& option, const std::vector<std::string>& args, size_t& i,
                 TGiven& given)
{
    for (const TOptionRule& rule : OptionRules) {
        if (rule.TakesValue ? !IsOption(option, rule.Name) : option != rule.Name) continue;
        if (line.Command != rule.Command && (!rule.OtherCommand || line.Command != rule.OtherCommand))
            Usage(std::string(rule.Name) + " does not apply to " + line.Command);
        rule.Apply(line, rule.TakesValue ? OptionValue(option, rule.Name, args, i) : std::string(), given);
        return;
    }
    Usage("unknown option " + option);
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
    line.Arguments = args;
    if (args.empty()) Usage("no command given");
    line.Command = args[0] == "--help" || args[0] == "-h" ? "help" : args[0];
    const auto command = Commands.find(line.Command);
    if (command == Commands.end()) Usage("unknown command " + line.Command);
    bool optionsEnded = false;
    TGiven given;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--help" || arg == "-h") {
                line.Command = "help";
                return line;
            }
            ApplyOption(line, arg, args, i, given);
        } else {
            line.Operands.push_back(arg);
        }
    }
    if (given.Level && line.Writer.Store) Usage("--store and --level exclude each other");
    if (line.IntervalSeconds != 0 && line.ShowDir.empty()) Usage("--interval needs --show");
    if (line.Fit && line.ShowDir.empty()) Usage("--fit needs --show");
    if (line.Jobs != 0 && line.ShowDir.empty()) Usage("--jobs needs --show");
    if (given.Quality && line.ShowDir.empty()) Usage("--quality needs --show");
    if (line.Recursive && line.ShowDir.empty()) Usage("--recursive needs --show");
    if (line.Shuffle && line.ShowDir.empty()) Usage("--shuffle needs --show");
    if (line.Seed && !line.Shuffle) Usage("--seed needs --shuffle");
    if (line.Command == "render" && (line.Screen.cx == 0 || line.OutDir.empty()))
        Usage("render needs --screen WxH and --out DIR");
    CheckOperandCount(line, command->second);
    return line;
}

std::string PakHelpText()
{
    const std::string thumb = std::to_string(TContactSheet::ThumbWidth);
    std::string whyNone;
    std::string formats;
    const std::vector<std::string> read = TForeignFormats().ReadHere(&whyNone);
    for (size_t i = 0; i < read.size(); ++i) formats += (i == 0 ? "" : i + 1 == read.size() ? " and " : ", ") + read[i];
    if (read.empty()) formats = whyNone.empty() ? "none" : "none, " + whyNone;
    return "usage: corvessa-pak COMMAND ...\n"
           "Makes and inspects the .pak picture archives that the Corvessa screen saver shows.\n"
           "\n"
           "  corvessa-pak create ARCHIVE FILE... [--strict] [--level N | --store] [--plain-list]\n"
           "      Write ARCHIVE with each FILE as a member named by its base name.\n"
           "      --level N     zlib level for the members, 0 (none) to 9 (best); default 6\n"
           "      --store       keep the members uncompressed\n"
           "      --plain-list  leave the file list uncompressed\n"
           "      Members and the archive must stay below 2 GiB; names must be unique\n"
           "      (letter case aside) and at most 255 bytes long. Each FILE must be a file,\n"
           "      and not ARCHIVE itself under another name or through a link. ARCHIVE is\n"
           "      written under a temporary name beside the file it leads to and takes that\n"
           "      file's place once complete, so a failure leaves what was there as it was.\n"
           "      When a FILE is the slide list, list.dat, every slide it names is first loaded\n"
           "      by the saver's own parts; each that would fail gets a warning with the\n"
           "      saver's message, and the files go in as given. --strict makes any such\n"
           "      warning an error (status 1) with nothing written.\n"
           "\n"
           "  corvessa-pak create --show DIR ARCHIVE [--fit WxH] [--quality Q] [--interval SECONDS]\n"
           "                      [--recursive] [--shuffle [--seed N]] [--strict] [--jobs N]\n"
           "                      [--level N | --store] [--plain-list]\n"
           "      Make a show of the pictures in DIR: every file the saver can show (JPEG,\n"
           "      BMP, ICO, WMF, EMF and GIF, by the extensions jpg, jpeg, bmp, ico, wmf, emf\n"
           "      and gif in any letter case), and every PNG, WebP, TIFF, HEIC/HEIF and AVIF\n"
           "      picture that this system's libvips reads (here: " + formats + "),\n"
           "      made into a JPEG at quality Q (1 to 100, default 90), upright, any\n"
           "      transparency laid on black, named after the original with .jpg. They go in\n"
           "      the order of their names (letter case aside, numbers by value: 2.jpg before\n"
           "      10.jpg), with a list.dat naming them. Each slide stays SECONDS (1 to " + std::to_string(MaxIntervalSeconds) + ";\n"
           "      default " + std::to_string(DefaultIntervalSeconds) + ", the saver's own).\n"
           "      Before it is packed, every picture is loaded by the saver's own parts, as\n"
           "      check loads it: one the saver could not show is left out with a warning\n"
           "      giving the saver's message. Every other file, and every folder, is left out\n"
           "      with a warning naming it. Members never share a name, letter case aside:\n"
           "      a name taken already gets \" (2)\", \" (3)\", ... before its extension.\n"
           "      A DIR with its own list.dat is packed with that list as it is, its files\n"
           "      under their own names, each slide that would fail with a warning;\n"
           "      --interval, --recursive and --shuffle are then refused.\n"
           "      --fit WxH     make every picture wholly visible on a W x H screen: the saver\n"
           "                    stands slides 40 pixels above the middle, so a screen shows\n"
           "                    W x (H - 80) of them whole. Every JPEG, BMP, ICO, placeable\n"
           "                    WMF and EMF larger than that is made smaller to fit inside it,\n"
           "                    its proportions kept (Lanczos resampling), and every JPEG\n"
           "                    stands upright by its EXIF orientation (without loss where the\n"
           "                    picture's size allows); the written JPEGs' orientation says\n"
           "                    normal. JPEGs made smaller are written again at quality Q with\n"
           "                    4:2:0 colour, keeping their colour profile; BMPs become 24-bit\n"
           "                    BMPs and icons one opaque 32-bit image, as shown on black;\n"
           "                    metafiles keep their records and draw smaller through their\n"
           "                    headers (an EMF only where its drawing follows).\n"
           "                    Pictures that fit and stand upright go in byte for byte.\n"
           "                    GIFs, WMFs without the placeable header and EMFs drawn in\n"
           "                    physical units go in as they are, with a warning when they\n"
           "                    are larger.\n"
           "      Without --fit every picture goes in at its size, with a warning for each one\n"
           "      that a 1366x768 screen cuts or that lies on its side, and the command that\n"
           "      makes them fit and stand upright.\n"
           "      --recursive   take the pictures of DIR's folders too, in the order of their\n"
           "                    paths; each is named after its folders and itself:\n"
           "                    2023/Rome/a.jpg goes in as \"2023 - Rome - a.jpg\"\n"
           "      --shuffle     write the slide list in a random order; --seed N (0 to\n"
           "                    " + std::to_string(UINT64_MAX) + ") gives the same order each time\n"
           "      --strict      a picture the saver could not show is an error (status 1),\n"
           "                    and nothing is written\n"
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
           "  corvessa-pak check ARCHIVE [--screen WxH] [--json]\n"
           "      Go through the show as the saver will: unpack it into a temporary cache\n"
           "      folder, read its list.dat, and load every slide with the saver's own parts.\n"
           "      Per slide: found or missing (letter case aside, as the saver looks), its\n"
           "      size or the exact message the saver would show, how it sits on screens of\n"
           "      1366x768, 1920x1080, 2560x1440 and 3840x2160, or on the one --screen gives\n"
           "      (centred, 40 pixels above the middle): fits, overhangs (by how much on which\n"
           "      side), or too small to notice (under an eighth of the screen both ways);\n"
           "      a warning for each slide that one of those screens cuts and for each that\n"
           "      covers the logo, naming the screens; for a GIF its frames and one pass at\n"
           "      full speed (each frame at least 50 ms), and for an animated one the note\n"
           "      that the saver shows its first frame; for a JPEG lying on its side or\n"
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
           "          each edge), coversLogo}], warnings [string], notes [string]}].\n"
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
           "  corvessa-pak install ARCHIVE [--name NAME]\n"
           "      Make the show a screen saver of its own, named NAME (default: ARCHIVE's\n"
           "      name without .pak): a copy of the saver named NAME beside a copy of the\n"
           "      show, NAME.pak, in $XDG_DATA_HOME/corvessa/shows/ (~/.local/share/...),\n"
           "      added to XScreenSaver's list in ~/.xscreensaver, with its description for\n"
           "      XScreenSaver's settings in /usr/share/xscreensaver/config/NAME.xml where\n"
           "      the user may write there (the lines that lay it are printed otherwise).\n"
           "      Prints the lines that run it with xss-lock and xautolock. Run again, it\n"
           "      changes nothing that is the same already.\n"
           "\n"
           "  corvessa-pak uninstall NAME\n"
           "      Take away what install laid for NAME.\n"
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
