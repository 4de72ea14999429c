#pragma once
// The lines of a tool's usage text that its option rules make: the synopsis of the options
// and a line for each, with its names, the word shown for its value and what it does.
#include <cstddef>
#include <string>
#include <vector>

namespace corvessa_tools {

struct TOptionHelp {
    std::string Names;  // as the user types them: "--fit WxH", "--help, -h"
    std::string Text;   // one paragraph; its line breaks are the wrapping's
};

// Lines are at most 79 characters long, so that an 80-column terminal shows them whole; a
// unit longer than that stands alone on its line.

// line followed by the units, a space before each; a unit that would pass the width starts
// a new line, after margin. Every line ends in a newline.
std::string WrapUnits(std::string line, const std::vector<std::string>& units, const std::string& margin);

// A line or more for each option: its names after indent spaces, its text two columns after
// the longest names.
std::string OptionHelpLines(const std::vector<TOptionHelp>& options, size_t indent);

}  // namespace corvessa_tools
