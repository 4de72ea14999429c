#pragma once
// The program's run: title, run mode and the one window of that mode until it closes.
// The caller chooses the display backend first.
#include <optional>

#include "shell/RunMode.h"

// Opens the display and the window of mode, serves it until the program ends, and returns
// the exit status. A mode without a window returns 0 at once, the display untouched.
int RunProgram();

// How the program answers a request from outside to end while mode runs: a show ends as a
// key press ends it; the about window closes as its close box closes it.
void AnswerTerminateRequests(TRunMode mode);

// The exit status after the first request to end that came, if one did. A screen-saver
// daemon ends the saver with SIGTERM, which is the saver's normal end: 0. A signal from a
// user at a shell (SIGINT, SIGHUP, ...) gives the shell's own convention, 128 + its number.
int ExitStatusFor(std::optional<int> terminateSignal);
