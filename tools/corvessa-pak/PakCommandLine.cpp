/*
 * Turns the argument list into a checked TPakCommandLine and writes the help text, both from one
 * table of option rules. The parser fixes the command first, then walks the remaining arguments:
 * each option finds its rule, whose Apply stores the value in the command line, and what is left
 * becomes an operand. Only after the walk come the checks between options and the operand count,
 * since options may stand in any order. Every refusal goes through Usage, which throws, so a
 * caller gets either a complete command line or an exception. The option list in the help is
 * generated from the table, while the usage lines above it are written by hand.
 */
#include "tools/corvessa-pak/PakCommandLine.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "shell/SlidePlacement.h"
#include "tools/corvessa-pak/ContactSheet.h"
#include "tools/corvessa-pak/ForeignPictures.h"
#include "tools/options/OptionHelp.h"

namespace corvessa_pak {

namespace {

// Operand counts: the least and the most (-1: no limit).
const std::map<std::string, std::pair<int, int>> Commands = {
    {"create", {1, -1}}, {"list", {1, 1}},  {"extract", {2, 2}}, {"test", {1, 1}},
    {"check", {1, 1}},   {"render", {1, 1}}, {"install", {1, 1}}, {"uninstall", {1, 1}}, {"help", {0, 0}},
};

// Renders beyond this would not fit the picture budget of the saver's own window anyway.
constexpr int MaxScreenSide = 16384;
// Used by both the range check of --jobs and its help text, so the two state the same limit.
constexpr int MaxJobs = 256;

// Being noreturn lets callers treat the code after a failed check as unreachable: the Apply
// functions read an optional right after testing it, and ApplyOption ends without a return.
[[noreturn]] void Usage(const std::string& problem)
{
    throw Exception(problem + " (see corvessa-pak --help)");
}

// The value of an option given as "--name=value" or as "--name value".
std::string OptionValue(const std::string& option, const std::string& name, const std::vector<std::string>& args,
                        size_t& i)
{
    // IsOption has matched already, so a longer text can only be the name, "=" and the value; the
    // 1 skips the "=". "--interval=5" gives "5", and "--interval=" gives an empty value.
    if (option.size() > name.size()) return option.substr(name.size() + 1);
    // Moving the caller's i keeps the value from being read again as an operand or option. The
    // next argument is taken whatever it looks like, even when it starts with '-'. At the end of
    // the line the value is empty, and refusing that is left to the option's Apply.
    return i + 1 < args.size() ? args[++i] : "";
}

bool IsOption(const std::string& option, const std::string& name)
{
    // Asking for the "=" keeps a longer name from matching its beginning: "--fitness" is not
    // "--fit". Flags are not tested here, so "--store=1" matches no rule and is reported as
    // unknown.
    return option == name || option.starts_with(name + "=");
}

// Reads WxH for --fit and --screen; option is only used to name the culprit in the message.
TSize ParseSize(const std::string& option, const std::string& value)
{
    // Splits at the first lower-case 'x': "1920x1080" has it at 4, giving "1920" and "1080".
    // Without one, both halves stay empty and the test below refuses the value.
    const size_t x = value.find('x');
    const auto width = x == std::string::npos ? std::nullopt : TryStrToInt(value.substr(0, x));
    const auto height = x == std::string::npos ? std::nullopt : TryStrToInt(value.substr(x + 1));
    // The tests for a missing number come first, so the comparisons read only values that exist.
    // Refusing sides below 1 also keeps a width of 0 free to mean that no --screen was given.
    if (!width || !height || *width < 1 || *height < 1 || *width > MaxScreenSide || *height > MaxScreenSide)
        Usage(option + " needs a size such as 1920x1080, each side from 1 to " + std::to_string(MaxScreenSide));
    // The narrowest result is 1x1 and the widest MaxScreenSide on both sides.
    return {*width, *height};
}

// Uses from_chars rather than TryStrToInt because a seed may take the full unsigned 64-bit range.
uint64_t ParseSeed(const std::string& value)
{
    uint64_t seed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
    // from_chars stops at the first character that is no digit, so end has to be compared with the
    // end of the text: "12a" reads 12 but stops before the 'a' and is refused. A sign is no digit
    // here, so "-1" fails, and 18446744073709551616, one past the largest value, fails with a
    // range error.
    if (value.empty() || error != std::errc() || end != value.data() + value.size())
        Usage("--seed needs a whole number from 0 to " + std::to_string(UINT64_MAX));
    return seed;
}

using TApply = void (*)(TPakCommandLine& line, const std::string& value);

// An option: its name (and another it goes by), the word --help shows for the value that
// follows it ("--name=value" or "--name value"; none for a flag), the commands it belongs to (none:
// every command), the option it is refused without, its text in --help, and what it does to
// the command line. --help lists the options in this order; of several given without the
// option they need, the first in this order is reported.
struct TOptionRule {
    // The canonical name: it is what the parser records as given, whichever name was typed, and
    // what Needs refers to.
    const char* Name;
    // Compared for flags only; an option with a value is matched by Name alone.
    const char* Alias = nullptr;
    // Null or not decides how the option is parsed: with a word here it takes "=value" or the next
    // argument, without one it must match exactly.
    const char* ValueName = nullptr;
    const char* Command = nullptr;
    // A second command that accepts the option; looked at only when Command is set.
    const char* OtherCommand = nullptr;
    // Must be spelled exactly like the Name of another rule, since Rule looks it up and the parser
    // searches the given names for it. Only the direct need is named; the further ones follow from
    // that rule's own Needs.
    const char* Needs = nullptr;
    std::string Help;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work only
    // on the line and value passed in. Flags receive an empty string.
    TApply Apply;
};

// The single source for parsing, the checks on needed options, PakOptionNames and the option list
// in the help, so a new option is added here. The usage lines in PakHelpText still need their own
// edit.
const std::vector<TOptionRule>& OptionRules()
{
    // Built once, on the first call, and kept until the program ends, so the references that Rule
    // and ApplyOption hand out stay valid.
    static const std::vector<TOptionRule> rules = {
        {.Name = "--level", .ValueName = "N", .Command = "create",
         .Help = "zlib level for the members, 0 (none) to 9 (best); default 6",
         .Apply = [](TPakCommandLine& line, const std::string& value) {
             // An absent result means the text is no number; 0 is a valid level, so the optional
             // itself has to be tested.
             const auto level = TryStrToInt(value);
             if (!level || *level < 0 || *level > 9) Usage("--level needs a number from 0 to 9");
             line.Writer.Level = *level;
         }},
        {.Name = "--store", .Command = "create", .Help = "keep the members uncompressed",
         .Apply = [](TPakCommandLine& line, const std::string&) { line.Writer.Store = true; }},
        {.Name = "--plain-list", .Command = "create", .Help = "leave the archive's file list uncompressed",
         .Apply = [](TPakCommandLine& line, const std::string&) { line.Writer.PlainList = true; }},
        {.Name = "--strict", .Command = "create",
         .Help = "a slide or picture the saver could not show, a warning otherwise, is an error (status 1), "
                 "and nothing is written",
         .Apply = [](TPakCommandLine& line, const std::string&) { line.Strict = true; }},
        {.Name = "--show", .ValueName = "DIR", .Command = "create",
         .Help = "make a show of the pictures in DIR, as create --show above tells",
         .Apply = [](TPakCommandLine& line, const std::string& value) {
             // An empty ShowDir means that --show was not given, and CheckOperandCount picks the
             // operand range by it. Letting an empty value through would turn the line into an
             // ordinary create.
             if (value.empty()) Usage("--show needs a folder");
             line.ShowDir = value;
         }},
        {.Name = "--interval", .ValueName = "SECONDS", .Command = "create", .Needs = "--show",
         .Help = "each slide stays SECONDS, from 1 to " + std::to_string(MaxIntervalSeconds) + "; default " +
                 std::to_string(DefaultIntervalSeconds) + ", the saver's own",
         .Apply = [](TPakCommandLine& line, const std::string& value) {
             const auto seconds = TryStrToInt(value);
             // Values below 1 are refused before the cast, so a negative number never wraps into a
             // large unsigned one. The upper limit keeps the milliseconds within 32 bits: 4294967
             // seconds are 4294967000 ms, and one second more would exceed 4294967295. A leading
             // '+' is refused separately, so "+5" is an error.
             if (!seconds || *seconds < 1 || static_cast<uint32_t>(*seconds) > MaxIntervalSeconds || value[0] == '+')
                 Usage("--interval needs a whole number of seconds from 1 to " + std::to_string(MaxIntervalSeconds));
             line.IntervalSeconds = static_cast<uint32_t>(*seconds);
         }},
        {.Name = "--fit", .ValueName = "WxH", .Command = "create", .Needs = "--show",
         .Help = "make every picture wholly visible on a screen W pixels wide and H high: the saver stands "
                 "slides " + std::to_string(SlideLift) + " pixels above the middle, so a screen shows W by H-" +
                 std::to_string(2 * SlideLift) + " pixels of them whole (H must be more than " +
                 std::to_string(2 * SlideLift) +
                 "). Every JPEG, BMP, ICO, placeable WMF and EMF larger than that is made smaller to fit "
                 "inside it, its proportions kept (Lanczos resampling), and every JPEG stands upright by its "
                 "EXIF orientation (without loss where the picture's size allows); the written JPEGs' "
                 "orientation says normal. JPEGs made smaller are written again at quality Q with 4:2:0 "
                 "colour, keeping their colour profile; BMPs become 24-bit BMPs and icons one opaque 32-bit "
                 "image, as shown on black; metafiles keep their records and draw smaller through their "
                 "headers (an EMF only where its drawing follows). Pictures that fit and stand upright go in "
                 "byte for byte. GIFs, WMFs without the placeable header and EMFs drawn in physical units go "
                 "in as they are, with a warning when they are larger. Without --fit every picture goes in at "
                 "its size, with a warning for each one that a 1366x768 screen cuts or that lies on its side, "
                 "and the command that makes them fit and stand upright",
         .Apply = [](TPakCommandLine& line, const std::string& value) {
             // Stored before the height is tested; the throw below discards the whole line, so no
             // caller sees a refused size.
             line.Fit = ParseSize("--fit", value);
             // A centred slide of height h has (H - h) / 2 pixels above it, and raising it by
             // SlideLift takes that many away. Its top stays on the screen only while h is at most
             // H - 2 * SlideLift, so H has to exceed twice the lift to leave even one row. With a
             // lift of 40, a height of 768 leaves 688 rows and a height of 80 none.
             if (line.Fit->cy <= 2 * SlideLift)
                 Usage("--fit needs a screen more than " + std::to_string(2 * SlideLift) +
                       " pixels high: slides stand " + std::to_string(SlideLift) +
                       " pixels above the middle, so a screen shows them whole only within its height less " +
                       std::to_string(2 * SlideLift));
         }},
        {.Name = "--jobs", .ValueName = "N", .Command = "create", .Needs = "--show",
         .Help = "pictures worked on at once, from 1 to " + std::to_string(MaxJobs) +
                 " (default: one per processor); the archive is the same whatever N is",
         .Apply = [](TPakCommandLine& line, const std::string& value) {
             const auto jobs = TryStrToInt(value);
             // 0 is refused because Jobs uses it for "not given"; with the lower bound at 1 the
             // cast to unsigned below keeps the value.
             if (!jobs || *jobs < 1 || *jobs > MaxJobs)
                 Usage("--jobs needs a number from 1 to " + std::to_string(MaxJobs));
             line.Jobs = static_cast<unsigned>(*jobs);
         }},
        {.Name = "--quality", .ValueName = "Q", .Command = "create", .Needs = "--show",
         .Help = "quality of the JPEGs written: the pictures made into JPEGs and the JPEGs --fit makes "
                 "smaller; 1 to 100, default 90",
         .Apply = [](TPakCommandLine& line, const std::string& value) {
             const auto quality = TryStrToInt(value);
             // Without the option the 90 set in TPakCommandLine stays, so the default in the help
             // text and the one there have to change together.
             if (!quality || *quality < 1 || *quality > 100) Usage("--quality needs a number from 1 to 100");
             line.Quality = *quality;
         }},
        {.Name = "--recursive", .Command = "create", .Needs = "--show",
         .Help = "take the pictures of DIR's folders too, in the order of their paths; each is named after its "
                 "folders and itself: 2023/Rome/a.jpg goes in as \"2023 - Rome - a.jpg\"",
         .Apply = [](TPakCommandLine& line, const std::string&) { line.Recursive = true; }},
        {.Name = "--shuffle", .Command = "create", .Needs = "--show",
         .Help = "write the slide list in a random order",
         .Apply = [](TPakCommandLine& line, const std::string&) { line.Shuffle = true; }},
        {.Name = "--seed", .ValueName = "N", .Command = "create", .Needs = "--shuffle",
         .Help = "the same order each time for the same N, from 0 to " + std::to_string(UINT64_MAX),
         .Apply = [](TPakCommandLine& line, const std::string& value) { line.Seed = ParseSeed(value); }},
        {.Name = "--with-paths", .Command = "extract", .Help = "put each member below DIR in its stored path",
         .Apply = [](TPakCommandLine& line, const std::string&) { line.WithPaths = true; }},
        {.Name = "--check-crc", .Command = "extract", .Help = "compare each written file with its recorded CRC-32",
         .Apply = [](TPakCommandLine& line, const std::string&) { line.CheckCRC = true; }},
        {.Name = "--json", .Command = "check",
         .Help = "write the report as one JSON object instead, its fields as check above lists them",
         .Apply = [](TPakCommandLine& line, const std::string&) { line.Json = true; }},
        {.Name = "--screen", .ValueName = "WxH", .Command = "render", .OtherCommand = "check",
         .Help = "the screen's size in pixels, each side from 1 to " + std::to_string(MaxScreenSide),
         .Apply = [](TPakCommandLine& line,
                     const std::string& value) { line.Screen = ParseSize("--screen", value); }},
        {.Name = "--out", .ValueName = "DIR", .Command = "render", .Help = "the folder for the pictures",
         .Apply = [](TPakCommandLine& line, const std::string& value) {
             // The parser takes an empty OutDir for a missing --out, so an empty value gets its
             // own message here.
             if (value.empty()) Usage("--out needs a folder");
             line.OutDir = value;
         }},
        {.Name = "--name", .ValueName = "NAME", .Command = "install",
         .Help = "the saver's name: letters, digits, '.', '-' and '_', starting with a letter or a digit",
         .Apply = [](TPakCommandLine& line, const std::string& value) {
             // Only an empty name is refused at this point; the characters the help text allows
             // are not tested here. An empty Name is also what install receives when the option is
             // absent.
             if (value.empty()) Usage("--name needs a name");
             line.Name = value;
         }},
        {.Name = "--help", .Alias = "-h", .Help = "print this text and end",
         .Apply = [](TPakCommandLine& line, const std::string&) { line.Command = "help"; }},
    };
    return rules;
}

// Finds a rule by its canonical name, not by an alias. The name must be in the table, because the
// search result is dereferenced directly; the Needs entries, "--show" and "--shuffle", both are.
const TOptionRule& Rule(const std::string& name)
{
    const auto& rules = OptionRules();
    return *std::find_if(rules.begin(), rules.end(), [&](const TOptionRule& rule) { return rule.Name == name; });
}

// Applies the option at args[i] (and its value, moving i past it) and returns its rule.
const TOptionRule& ApplyOption(TPakCommandLine& line, const std::string& option, const std::vector<std::string>& args,
                               size_t& i)
{
    // The first matching rule wins and ends the search, so names and aliases have to be unique in
    // the table.
    for (const TOptionRule& rule : OptionRules()) {
        const bool takesValue = rule.ValueName != nullptr;
        // Options with a value go through IsOption, which also takes "--name=value". A flag must
        // equal its name or its alias exactly.
        if (takesValue ? !IsOption(option, rule.Name) : option != rule.Name && (!rule.Alias || option != rule.Alias))
            continue;
        // Checked before Apply, so an option of another command changes nothing and takes no
        // value. "check --screen 800x600" passes because check is the rule's OtherCommand; "list
        // --screen 800x600" is refused. A rule without Command, such as --help, passes for every
        // command.
        if (rule.Command && line.Command != rule.Command && (!rule.OtherCommand || line.Command != rule.OtherCommand))
            Usage(std::string(rule.Name) + " does not apply to " + line.Command);
        // OptionValue runs only for rules that take a value, so a flag leaves i where it is.
        rule.Apply(line, takesValue ? OptionValue(option, rule.Name, args, i) : std::string());
        return rule;
    }
    // No return is needed after this, since Usage always throws.
    Usage("unknown option " + option);
}

// The commands an option belongs to, as --help names them: "(create --show --shuffle) ".
std::string AppliesTo(const TOptionRule& rule)
{
    // The results end in a space or are empty, so OptionLines can put them straight before the
    // help text.
    if (!rule.Command) return "";
    std::string needs;
    // Follows the needs from rule to rule and puts each before those found so far, so the
    // outermost comes first. For --seed it finds --shuffle, then --show through the rule of
    // --shuffle, and gives " --show --shuffle". The chain has to end in a rule without Needs, or
    // the loop would not stop.
    for (const char* need = rule.Needs; need; need = Rule(need).Needs) needs = " " + std::string(need) + needs;
    // For --screen this gives "(render, check) ".
    return "(" + std::string(rule.Command) + needs + (rule.OtherCommand ? ", " + std::string(rule.OtherCommand) : "") +
           ") ";
}

// Builds one entry per rule in table order, with the names on one side, such as "--help, -h" or
// "--level N", and the commands and text on the other. The layout is left to OptionHelpLines.
std::string OptionLines()
{
    std::vector<corvessa_tools::TOptionHelp> options;
    for (const TOptionRule& rule : OptionRules()) {
        std::string names = rule.Name;
        if (rule.Alias) names += ", " + std::string(rule.Alias);
        if (rule.ValueName) names += " " + std::string(rule.ValueName);
        options.push_back({names, AppliesTo(rule) + rule.Help});
    }
    return corvessa_tools::OptionHelpLines(options, 2);
}

// Takes the range from Commands, except for create, whose range depends on --show; this is why it
// has to run after the options have been read.
void CheckOperandCount(const TPakCommandLine& line, std::pair<int, int> range)
{
    // A copy of the pair, so the changes below do not touch the table.
    auto [least, most] = range;
    // A show's archive is the only operand; without --show the files follow it.
    if (line.Command == "create") {
        // Without --show at least two operands are needed, the archive and one file, and more may
        // follow. With it there is exactly one, because the pictures come from ShowDir. These
        // values replace the table's entry for create.
        least = line.ShowDir.empty() ? 2 : 1;
        most = line.ShowDir.empty() ? -1 : 1;
    }
    // Signed, to compare with limits where -1 stands for no limit.
    const int count = static_cast<int>(line.Operands.size());
    if (count < least || (most >= 0 && count > most)) Usage("wrong number of operands for " + line.Command);
}

}  // namespace

// Works in a fixed order: the command, the walk over the other arguments, the rules between
// options, what render requires, and the operand count. The first problem found is thrown, so a
// bad option is reported before a wrong number of operands.
TPakCommandLine ParsePakCommandLine(const std::vector<std::string>& args)
{
    TPakCommandLine line;
    line.Arguments = args;
    if (args.empty()) Usage("no command given");
    // Both spellings of the help option are accepted in place of a command and become the command
    // "help", which takes no operands.
    line.Command = args[0] == "--help" || args[0] == "-h" ? "help" : args[0];
    // Kept for the operand range used at the end. It still matches then, because the only option
    // that changes line.Command, --help, leaves the function early.
    const auto command = Commands.find(line.Command);
    if (command == Commands.end()) Usage("unknown command " + line.Command);
    bool optionsEnded = false;
    // A set, so an option given twice counts once here. Its Apply still runs each time, and the
    // later value replaces the earlier: "--quality 80 --quality 95" leaves 95.
    std::set<std::string> given;  // the names of the options given
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only the first "--" is dropped; after it everything is an operand, another "--"
        // included. That is how a file whose name starts with '-' can be given. A lone "-" fails
        // the length test below and is an operand too.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            // ApplyOption may move i past a value, so the loop goes on with the argument after it.
            // Recording the rule's Name makes "-h" count as "--help".
            given.insert(ApplyOption(line, arg, args, i).Name);
            // Returns at once when --help is met, so "create --help" works without operands and
            // nothing after it is read. Options before it have already been applied and can still
            // be refused.
            if (line.Command == "help") return line;
        } else {
            line.Operands.push_back(arg);
        }
    }
    // Has to wait until all arguments are read, as the two may come in either order.
    if (given.contains("--level") && given.contains("--store")) Usage("--store and --level exclude each other");
    // Testing the direct need of each given option covers whole chains: "--seed 1 --shuffle"
    // without --show satisfies the rule of --seed, but the rule of --shuffle then fails and is the
    // one reported.
    for (const TOptionRule& rule : OptionRules())
        if (rule.Needs && given.contains(rule.Name) && !given.contains(rule.Needs))
            Usage(std::string(rule.Name) + " needs " + rule.Needs);
    // The width alone tells whether --screen was given, because ParseSize accepts no side of 0.
    if (line.Command == "render" && (line.Screen.cx == 0 || line.OutDir.empty()))
        Usage("render needs --screen WxH and --out DIR");
    CheckOperandCount(line, command->second);
    return line;
}

// Uses the table's order, with an alias directly after the name it belongs to.
std::vector<std::string> PakOptionNames()
{
    std::vector<std::string> names;
    for (const TOptionRule& rule : OptionRules()) {
        names.push_back(rule.Name);
        if (rule.Alias) names.push_back(rule.Alias);
    }
    return names;
}

// Joins hand-written usage text with values taken from the code: the formats readable on this
// system, the contact sheet's measures and the option lines. The text can therefore differ between
// systems.
std::string PakHelpText()
{
    const std::string thumb = std::to_string(TContactSheet::ThumbWidth);
    std::string whyNone;
    std::string formats;
    // whyNone is handed in to receive a reason, and is used below only when the list comes back
    // empty.
    const std::vector<std::string> read = TForeignFormats().ReadHere(&whyNone);
    // Commas separate the names and " and " stands before the last: three names read "A, B and C",
    // two read "A and B". Testing for the first one before the last keeps a single name free of
    // any separator.
    for (size_t i = 0; i < read.size(); ++i) formats += (i == 0 ? "" : i + 1 == read.size() ? " and " : ", ") + read[i];
    // Fills the sentence even when nothing can be read, adding the reason when there is one.
    if (read.empty()) formats = whyNone.empty() ? "none" : "none, " + whyNone;
    // The line breaks and indents here are fixed by hand, so the inserted values change the length
    // of their lines; only the option lines are laid out by a helper.
    return "usage: corvessa-pak COMMAND ...\n"
           "Makes and inspects the .pak picture archives that the Corvessa screen saver shows.\n"
           "\n"
           "  corvessa-pak create ARCHIVE FILE... [--strict] [--level N | --store] [--plain-list]\n"
           "      Write ARCHIVE with each FILE as a member named by its base name.\n"
           "      Members and the archive must stay below 2 GiB; names must be unique\n"
           "      (letter case aside) and at most 255 bytes long. Each FILE must be a file,\n"
           "      and not ARCHIVE itself under another name or through a link. ARCHIVE is\n"
           "      written under a temporary name beside the file it leads to and takes that\n"
           "      file's place once complete, so a failure leaves what was there as it was.\n"
           "      When a FILE is the slide list, list.dat, every slide it names is first loaded\n"
           "      by the saver's own parts; each that would fail gets a warning with the\n"
           "      saver's message, and the files go in as given (see --strict).\n"
           "\n"
           "  corvessa-pak create --show DIR ARCHIVE [--fit WxH] [--quality Q] [--interval SECONDS]\n"
           "                      [--recursive] [--shuffle [--seed N]] [--strict] [--jobs N]\n"
           "                      [--level N | --store] [--plain-list]\n"
           "      Make a show of the pictures in DIR: every file the saver can show (JPEG,\n"
           "      BMP, ICO, WMF, EMF and GIF, by the extensions jpg, jpeg, bmp, ico, wmf, emf\n"
           "      and gif in any letter case), and every PNG, WebP, TIFF, HEIC/HEIF and AVIF\n"
           "      picture that this system's libvips reads (here: " + formats + "),\n"
           "      made into a JPEG at quality Q (--quality), upright, any transparency laid\n"
           "      on black, named after the original with .jpg. They go in the order of their\n"
           "      names (letter case aside, numbers by value: 2.jpg before 10.jpg), with a\n"
           "      list.dat naming them, each slide staying SECONDS (--interval).\n"
           "      Before it is packed, every picture is loaded by the saver's own parts, as\n"
           "      check loads it: one the saver could not show is left out with a warning\n"
           "      giving the saver's message. Every other file, and every folder, is left out\n"
           "      with a warning naming it. Members never share a name, letter case aside:\n"
           "      a name taken already gets \" (2)\", \" (3)\", ... before its extension.\n"
           "      A DIR with its own list.dat is packed with that list as it is, its files\n"
           "      under their own names, each slide that would fail with a warning;\n"
           "      --interval, --recursive and --shuffle are then refused.\n"
           "\n"
           "  corvessa-pak list ARCHIVE\n"
           "      One line per member, fields separated by tabs:\n"
           "      name, path, size in bytes, stored or deflated, CRC-32 in hexadecimal.\n"
           "      Control characters in names and paths show as \\x and two hex digits.\n"
           "\n"
           "  corvessa-pak extract ARCHIVE DIR [--with-paths] [--check-crc]\n"
           "      Write every member into DIR, as the screen saver does; existing files are\n"
           "      overwritten. Nothing is written outside DIR: a member whose place, or one\n"
           "      of whose folders below DIR, is a symbolic link stops the extraction with an\n"
           "      error naming the link. Each member is written under a temporary name and\n"
           "      takes its own once whole, so a member that fails leaves nothing under its\n"
           "      name.\n"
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
           "      With --json the report is one object:\n"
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
           "          height, fit (\"fits\", \"overhangs\" or \"small\"), left, right, top,\n"
           "          bottom (pixels beyond each edge), coversLogo}], warnings [string],\n"
           "          notes [string]}].\n"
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
           "Options may stand anywhere after the command; a value follows its option as the\n"
           "next argument or after \"=\" (--interval 5 or --interval=5), and -- ends the\n"
           "options. In brackets, the command each belongs to and the options it needs:\n" +
           OptionLines() +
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
