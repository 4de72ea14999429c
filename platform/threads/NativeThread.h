#pragma once
// The host's side of a thread: its number and its scheduling priority.

// The calling thread's number on the host (never 0).
int CurrentNativeThreadId();
// Gives thread nativeId the host's nearest equivalent of priority, a TThreadPriority value
// (tpIdle ... tpTimeCritical). A host that refuses (raising priority needs privileges) leaves
// the thread as it was.
void SetNativeThreadPriority(int nativeId, int priority);
