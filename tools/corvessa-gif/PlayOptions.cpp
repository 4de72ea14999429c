/*
 * Keeps play's options in one table and derives the parser, the synopsis, the help lines and the
 * name list from it, so that a new row reaches all four. ParsePlayOptions looks each argument up
 * by name and lets the row set its placement or run its Apply on the options. One refused argument
 * makes the whole parse return nullopt. The table is built on first use and stays unchanged; its
 * order is the order of the output.
 */
#include "tools/corvessa-gif/PlayOptions.h"

#include <algorithm>
#include <charconv>

#include "tools/options/OptionHelp.h"

namespace corvessa_gif {

namespace {

// A whole decimal number from 1 to limit, nothing before or after it.
std::optional<int> Number(std::string_view text, int limit)
{
    int value = 0;
    // from_chars stops at the first character that does not fit, so "12x" is caught by the end
    // test. Empty text, a leading plus sign and a number too large for int come back as errors,
    // and "-3" parses but falls below 1.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > limit) return std::nullopt;
    return value;
}

// Larger windows than this are no screen's; the limit keeps the surfaces allocatable.
constexpr int MaxSide = 16384;
// A percentage, so the upper end is 1000 times the file's own speed. The check and the help text
// both use it.
constexpr int MaxSpeed = 100000;

bool ParseSize(const std::string& text, TPlayOptions& options)
{
    // Splits at the first x: "640x480" gives 640 and 480. In "640x480x2" the second part is
    // "480x2", which Number refuses, as it does the empty part of "x480". The options change only
    // once both sides are valid.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const auto width = Number(std::string_view(text).substr(0, x), MaxSide);
    const auto height = Number(std::string_view(text).substr(x + 1), MaxSide);
    if (!width || !height) return false;
    options.Width = *width;
    options.Height = *height;
    return true;
}

// An option of play: its name, the word the usage shows for the value that follows it as
// the next argument (none for a flag), the placement it chooses (at most one may be given),
// what the usage says of it, and what it does otherwise (false: its value is refused).
struct TPlayOptionRule {
    const char* Name;
    const char* ValueName = nullptr;
    // Natural doubles as the mark of a row that is not a placement; IsPlacement tests for it.
    TPlacement Placement = TPlacement::Natural;
    std::string Help;
    // Stays null for placements. Other rows must set it, because ParsePlayOptions calls it without
    // a check.
    bool (*Apply)(TPlayOptions& options, const std::string& value) = nullptr;
};

// Keep the placements next to each other: PlaySynopsis joins only neighbouring ones into a single
// bracket.
const std::vector<TPlayOptionRule>& PlayOptionRules()
{
    static const std::vector<TPlayOptionRule> rules = {
        {.Name = "--stretch", .Placement = TPlacement::Stretch, .Help = "stretch the picture over the window"},
        {.Name = "--ratio", .Placement = TPlacement::Ratio, .Help = "stretch it as far as it keeps its proportions"},
        {.Name = "--center", .Placement = TPlacement::Center, .Help = "centre it in the window"},
        {.Name = "--tile", .Placement = TPlacement::Tile, .Help = "repeat it over the window"},
        {.Name = "--speed", .ValueName = "N",
         .Help = "play at N percent of the file's speed, from 1 to " + std::to_string(MaxSpeed) + " (default 100)",
         .Apply = [](TPlayOptions& options, const std::string& value) {
             const auto speed = Number(value, MaxSpeed);
             if (speed) options.Speed = *speed;
             return speed.has_value();
         }},
        {.Name = "--loop", .Help = "play for ever, whatever the file's loop count says",
         .Apply = [](TPlayOptions& options, const std::string&) {
             options.Loop = true;
             return true;
         }},
        {.Name = "--size", .ValueName = "WxH",
         .Help = "a window W pixels wide and H high, each side from 1 to " + std::to_string(MaxSide) +
                 " (default: the picture's size)",
         .Apply = [](TPlayOptions& options, const std::string& value) { return ParseSize(value, options); }},
        {.Name = "--trace", .Help = "print \"step FRAME MILLISECONDS\" on stderr for each frame shown",
         .Apply = [](TPlayOptions& options, const std::string&) {
             options.Trace = true;
             return true;
         }},
    };
    return rules;
}

bool IsPlacement(const TPlayOptionRule& rule)
{
    return rule.Placement != TPlacement::Natural;
}

}  // namespace

std::optional<TPlayOptions> ParsePlayOptions(const std::vector<std::string>& args)
{
    const auto& rules = PlayOptionRules();
    TPlayOptions options;
    bool haveFile = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto rule = std::find_if(rules.begin(), rules.end(),
                                       [&](const TPlayOptionRule& candidate) { return arg == candidate.Name; });
        if (rule == rules.end()) {
            // What matches no option can only be the file, given once. A leading dash is refused
            // here, so a file named -a.gif has to be written ./-a.gif.
            if (arg.empty() || arg[0] == '-' || haveFile) return std::nullopt;
            options.File = arg;
            haveFile = true;
        } else if (IsPlacement(*rule)) {
            // Refuses any second placement, even the same one repeated. Other options may be
            // repeated, and for "--speed 50 --speed 200" the last value stays.
            if (options.Placement != TPlacement::Natural) return std::nullopt;
            options.Placement = rule->Placement;
        } else if (rule->ValueName) {
            // The test for a missing value comes first, so that ++i never steps past the end. The
            // next argument is taken as the value whatever it looks like: "--speed --loop" hands
            // "--loop" to Number, which refuses it.
            if (i + 1 == args.size() || !rule->Apply(options, args[++i])) return std::nullopt;
        } else {
            // The result can be ignored, since the flags in the table always return true.
            rule->Apply(options, "");
        }
    }
    if (!haveFile) return std::nullopt;
    return options;
}

// Collects neighbouring placements until another kind of row closes the group, giving "[--stretch
// | --ratio | --center | --tile]", then "[--speed N]", "[--loop]" and so on. Each unit is a
// separate string, so the caller can break lines between them.
std::vector<std::string> PlaySynopsis()
{
    std::vector<std::string> units;
    std::string placements;
    for (const TPlayOptionRule& rule : PlayOptionRules()) {
        if (IsPlacement(rule)) {
            placements += (placements.empty() ? "" : " | ") + std::string(rule.Name);
            continue;
        }
        if (!placements.empty()) units.push_back("[" + placements + "]");
        placements.clear();
        units.push_back("[" + std::string(rule.Name) + (rule.ValueName ? " " + std::string(rule.ValueName) : "") +
                        "]");
    }
    // Closes a group that ends the table. With --trace as the last row there is none left over.
    if (!placements.empty()) units.push_back("[" + placements + "]");
    return units;
}

std::string PlayOptionLines(size_t indent)
{
    std::vector<corvessa_tools::TOptionHelp> options;
    // The conditional yields a std::string, so the + after the name joins text instead of moving a
    // pointer.
    for (const TPlayOptionRule& rule : PlayOptionRules())
        options.push_back({rule.Name + (rule.ValueName ? " " + std::string(rule.ValueName) : ""),
                           (IsPlacement(rule) ? "placement: " : "") + rule.Help});
    return corvessa_tools::OptionHelpLines(options, indent);
}

// Names keep their leading dashes and table order, placements included.
std::vector<std::string> PlayOptionNames()
{
    std::vector<std::string> names;
    for (const TPlayOptionRule& rule : PlayOptionRules()) names.push_back(rule.Name);
    return names;
}

}  // namespace corvessa_gif
