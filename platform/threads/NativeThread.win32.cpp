/*
 * Reads the calling thread's Windows id and sets a thread's priority through a handle opened just
 * for that call.
 */
#include "platform/threads/NativeThread.h"

#include <windows.h>

int CurrentNativeThreadId() { return static_cast<int>(GetCurrentThreadId()); }

void SetNativeThreadPriority(int nativeId, int priority)
{
    // Indexed by TThreadPriority, so the order must match the enum: tpNormal, 3, picks
    // THREAD_PRIORITY_NORMAL.
    static constexpr int levels[] = {THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL,
                                     THREAD_PRIORITY_NORMAL,       THREAD_PRIORITY_ABOVE_NORMAL,
                                     THREAD_PRIORITY_HIGHEST,      THREAD_PRIORITY_TIME_CRITICAL};
    HANDLE thread = OpenThread(THREAD_SET_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(nativeId));
    // A thread that cannot be opened keeps its priority.
    if (!thread) return;
    SetThreadPriority(thread, levels[priority]);
    CloseHandle(thread);
}
