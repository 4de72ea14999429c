/*
 * Sets up termination requests, the display backend and the command line before the program runs,
 * and turns an exception that escapes into a message on stderr and exit code 1.
 */
#include <cstdio>
#include <exception>

#include "platform/files/CommandLine.h"
#include "platform/ui/Backend.h"
#include "shell/Program.h"

int main(int argc, char** argv)
{
    try {
        CatchTerminationRequests();
        UseDisplayBackend("corvessa");
        TakeHostCommandLine(argc, argv);
        return RunProgram();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "corvessa: %s\n", error.what());
    } catch (...) {
        std::fputs("corvessa: the program failed for a reason it cannot name\n", stderr);
    }
    return 1;
}
