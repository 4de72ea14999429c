#include "tools/corvessa-pak/Scratch.h"

#include <windows.h>

namespace corvessa_pak {

namespace {

// Ctrl-C, Ctrl-Break and the console closing come on a thread the system starts for them;
// answering FALSE lets the system's own handling end the tool as before, scratch removed.
BOOL WINAPI RemoveOnControl(DWORD)
{
    RemoveMarkedScratch();
    return FALSE;
}

}  // namespace

void RemoveScratchOnSignals() { SetConsoleCtrlHandler(RemoveOnControl, TRUE); }

}  // namespace corvessa_pak
