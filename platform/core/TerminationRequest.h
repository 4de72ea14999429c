#pragma once
// A request from outside to end the program (a signal, on a POSIX system), as long work sees
// it between its steps. The message loop serves such a request as an event, in turn; work
// that runs before the loop or keeps it waiting (unpacking a large archive) asks here
// instead, gives up where it stands and leaves the ending to its caller.
//
// Noting a request is safe inside a signal handler.

// Records that signal asked the program to end; the first request is kept.
void NoteTerminationRequest(int signal);
// The signal of the first request, or 0 when none has come.
int TerminationRequested();
// Raises EAbort when a request has come.
void AbortOnTerminationRequest();
// Forgets the request (for a test that sent one).
void ClearTerminationRequest();
