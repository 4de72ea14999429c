#include "platform/CommandLine.h"
#include "platform/sdl/SdlBackend.h"
#include "shell/Program.h"

int main(int argc, char** argv)
{
    SetCommandLine(argc, argv);
    UseSdlBackendByDefault();
    return RunProgram();
}
