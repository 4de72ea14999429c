#include <exception>
#include <iostream>

#include "platform/core/CommandLine.h"
#include "platform/ui/Backend.h"
#include "shell/Program.h"
#include "shell/SaverClasses.h"

int main(int argc, char** argv)
{
    try {
        CatchTerminationRequests();
        UseDisplayBackend("corvessa");
        TakeHostCommandLine(argc, argv);
        Saver::RegisterClasses();
        return RunProgram();
    } catch (const std::exception& error) {
        std::cerr << "corvessa: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "corvessa: the program failed for a reason it cannot name\n";
    }
    return 1;
}
