#include "platform/CommandLine.h"
#include "platform/ui/Backend.h"
#include "shell/Program.h"

int main(int argc, char** argv)
{
    SetCommandLine(argc, argv);
    UseDisplayBackend();
    return RunProgram();
}
