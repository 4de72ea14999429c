/*
 * Holds the pending request in one lock-free atomic, where 0 means none.
 */
#include "platform/core/TerminationRequest.h"

#include <atomic>

#include "platform/core/Exception.h"

namespace {
std::atomic<int> Requested{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");
}  // namespace

void NoteTerminationRequest(int signal)
{
    int none = 0;
    // Stores only over 0: if 15 arrives and then 2, 15 stays.
    Requested.compare_exchange_strong(none, signal);
}

int TerminationRequested() { return Requested.load(); }

void AbortOnTerminationRequest()
{
    if (TerminationRequested() != 0) Abort();
}

void ClearTerminationRequest() { Requested.store(0); }
