#pragma once
// The command line of corvessa-pak: a command, its operands, and options anywhere after the
// command ("--" ends the options).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "tools/corvessa-pak/ArchiveWriter.h"

namespace corvessa_pak {

// The seconds a slide stays when create --show makes the slide list: the saver's own
// interval, which it keeps when its list gives none it can read.
constexpr uint32_t DefaultIntervalSeconds = 7;
// The saver counts the interval in milliseconds in 32 bits.
constexpr uint32_t MaxIntervalSeconds = 4294967;

struct TPakCommandLine {
    std::string Command;  // create, list, extract, test, check, render or help
    std::vector<std::string> Operands;
    TWriterOptions Writer;
    bool WithPaths = false;
    bool CheckCRC = false;
    std::string ShowDir;            // create --show
    uint32_t IntervalSeconds = 0;   // create --show --interval; 0 when not given
    std::optional<TSize> Fit;       // create --show --fit
    int Quality = 90;               // create --show --fit --quality
    unsigned Jobs = 0;              // create --show --jobs; 0 when not given: one per core
    bool Json = false;              // check --json
    TSize Screen;                   // render --screen
    std::string OutDir;             // render --out
};

// Raises Exception with a short explanation when the line does not make sense.
TPakCommandLine ParsePakCommandLine(const std::vector<std::string>& args);
std::string PakHelpText();

}  // namespace corvessa_pak
