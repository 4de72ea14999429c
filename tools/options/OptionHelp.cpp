/*
 * Fills lines of usage text greedily, unit by unit. OptionHelpLines pads each option's names to a
 * common margin and splits its text into words, then hands both to WrapUnits, which starts further
 * lines at that margin.
 */
#include "tools/options/OptionHelp.h"

#include <algorithm>
#include <sstream>

namespace corvessa_tools {

namespace {

constexpr size_t LineWidth = 79;

}  // namespace

std::string WrapUnits(std::string line, const std::vector<std::string>& units, const std::string& margin)
{
    std::string lines;
    // A blank line takes its first unit whatever the length, so an overlong one leaves no empty
    // line above it.
    bool fresh = line.find_first_not_of(' ') == std::string::npos;  // nothing but spaces on it yet
    for (const std::string& unit : units) {
        const size_t space = line.empty() || line.back() == ' ' ? 0 : 1;  // a line's own spaces separate too
        if (!fresh && line.size() + space + unit.size() > LineWidth) {
            lines += line.substr(0, line.find_last_not_of(' ') + 1) + '\n';
            line = margin;
        } else {
            line += std::string(space, ' ');
        }
        line += unit;
        fresh = false;
    }
    // On a line of spaces alone, npos + 1 wraps to 0 and the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    return lines + line + '\n';
}

std::string OptionHelpLines(const std::vector<TOptionHelp>& options, size_t indent)
{
    size_t longest = 0;
    for (const TOptionHelp& option : options) longest = std::max(longest, option.Names.size());
    // With indent 2 and `--help, -h` (10 characters) as the longest names, text starts after 14
    // columns.
    const std::string margin(indent + longest + 2, ' ');
    std::string lines;
    for (const TOptionHelp& option : options) {
        std::string names = std::string(indent, ' ') + option.Names;
        names.resize(margin.size(), ' ');
        std::vector<std::string> words;
        std::istringstream text(option.Text);
        for (std::string word; text >> word;) words.push_back(word);
        lines += WrapUnits(names, words, margin);
    }
    return lines;
}

}  // namespace corvessa_tools
