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
    std::string Command;  // create, list, extract, test, check, render, install, uninstall or help
    std::vector<std::string> Arguments;  // as given, the command's name first
    std::vector<std::string> Operands;
    TWriterOptions Writer;
    bool WithPaths = false;
    bool CheckCRC = false;
    std::string ShowDir;            // create --show
    uint32_t IntervalSeconds = 0;   // create --show --interval; 0 when not given
    std::optional<TSize> Fit;       // create --show --fit: the screen's size
    int Quality = 90;               // create --show --quality
    unsigned Jobs = 0;              // create --show --jobs; 0 when not given: one per core
    bool Recursive = false;         // create --show --recursive
    bool Shuffle = false;           // create --show --shuffle
    std::optional<uint64_t> Seed;   // create --show --shuffle --seed
    bool Strict = false;            // create --strict
    bool Json = false;              // check --json
    TSize Screen;                   // render --screen, check --screen (0 x 0: not given)
    std::string OutDir;             // render --out
    std::string Name;               // install --name
};

// Raises Exception with a short explanation when the line does not make sense.
TPakCommandLine ParsePakCommandLine(const std::vector<std::string>& args);
std::string PakHelpText();
// Every name an option goes by, as --help lists them ("-h" beside "--help").
std::vector<std::string> PakOptionNames();

}  // namespace corvessa_pak
