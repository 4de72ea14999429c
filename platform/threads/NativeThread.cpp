/*
 * Reads the calling thread's kernel id and sets a single thread's nice value.
 */
#include "platform/threads/NativeThread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

int CurrentNativeThreadId() { return static_cast<int>(::syscall(SYS_gettid)); }

// priority indexes the table directly, so it must be 0 to 6; tpNormal, 3, gives nice 0.
void SetNativeThreadPriority(int nativeId, int priority)
{
    // Nice values standing for the original's -15, -2, -1, 0, 1, 2 and 15.
    static constexpr int nice[] = {19, 5, 2, 0, -2, -5, -20};
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(nativeId), nice[priority]);
}
