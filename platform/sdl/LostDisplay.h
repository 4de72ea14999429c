#pragma once
// The display going away (its X server killed, its Wayland compositor ended) leaves the
// program nothing to show and no way to hear its user. X11's library would end the process
// with a message of its own, or under some servers wait for ever, deaf to signals; SDL's
// Wayland driver turns it into a quit request that would pass for the user's. Either way the
// program ends at once, from wherever it waits, with one line and status 1: every file it
// holds is released by the system, and nothing of its windows can be put right any more.
#include <string>

// The name that begins the line ("corvessa: lost the display (...)").
void SetLostDisplayProgramName(const std::string& name);
// Writes "NAME: lost the display (REASON)" on stderr and ends the process with status 1.
[[noreturn]] void EndForLostDisplay(const std::string& reason);
