#pragma once
// The commands of corvessa-pak. Operands are host paths; each command turns them into
// the system's paths and works through the platform's files and the archive component.
// Failures are raised as Exception with the message the user sees.
#include <ostream>

#include "tools/corvessa-pak/PakCommandLine.h"

namespace corvessa_pak {

// Returns the exit status: 1 when check finds the show would end or halt, else 0. Warnings go
// to err.
int RunPakCommand(const TPakCommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace corvessa_pak
