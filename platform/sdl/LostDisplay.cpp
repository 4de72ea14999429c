#include "platform/sdl/LostDisplay.h"

#include <unistd.h>

namespace {
std::string& ProgramName()
{
    static std::string name = "corvessa";
    return name;
}
}  // namespace

void SetLostDisplayProgramName(const std::string& name) { ProgramName() = name; }

void EndForLostDisplay(const std::string& reason)
{
    const std::string line = ProgramName() + ": lost the display (" + reason + ")\n";
    // Called from inside the display library, whose state is gone: no stream, no exit
    // handler that might talk to it again.
    const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    (void)written;
    ::_exit(1);
}
