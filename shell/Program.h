#pragma once
// The program's run: title, run mode and the one window of that mode until it closes.
// The caller chooses the display backend first.
int RunProgram();
