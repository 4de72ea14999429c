#pragma once
// The command line of corvessa-pak: a command, its operands, and options anywhere after the
// command ("--" ends the options).
#include <string>
#include <vector>

#include "tools/corvessa-pak/ArchiveWriter.h"

namespace corvessa_pak {

struct TPakCommandLine {
    std::string Command;  // create, list, extract, test or help
    std::vector<std::string> Operands;
    TWriterOptions Writer;
    bool WithPaths = false;
    bool CheckCRC = false;
};

// Raises Exception with a short explanation when the line does not make sense.
TPakCommandLine ParsePakCommandLine(const std::vector<std::string>& args);
std::string PakHelpText();

}  // namespace corvessa_pak
