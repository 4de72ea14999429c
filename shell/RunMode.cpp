/*
 * Maps the first argument, compared whole, to a run mode; none or an unknown one gives None.
 */
#include "shell/RunMode.h"

TRunMode RunModeFor(const std::vector<std::string>& args)
{
    if (args.empty()) return TRunMode::None;
    const std::string& first = args.front();
    if (first == "/S" || first == "/s") return TRunMode::Saver;
    if (first == "/C" || first == "/c") return TRunMode::Configure;
    return TRunMode::None;
}
