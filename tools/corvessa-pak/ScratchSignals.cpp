/*
 * Blocks the ending signals and hands them to one detached thread, which waits for the first,
 * removes the marked scratch and lets that same signal end the process.
 */
#include "tools/corvessa-pak/Scratch.h"

#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace corvessa_pak {

namespace {

[[noreturn]] void EndBy(int number)
{
    std::signal(number, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, number);
    // The signal is still blocked in this thread, so without this raise would leave it pending and
    // _exit would end the process instead.
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(number);
    _exit(128 + number);  // not reached: the signal's own action ends the process
}

}  // namespace

void RemoveScratchOnSignals()
{
    sigset_t taken;
    sigemptyset(&taken);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current {};
        if (sigaction(number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) sigaddset(&taken, number);
    }
    pthread_sigmask(SIG_BLOCK, &taken, nullptr);
    std::thread([taken] {
        int number = 0;
        while (sigwait(&taken, &number) != 0) {
        }
        RemoveMarkedScratch();
        EndBy(number);
    }).detach();
}

}  // namespace corvessa_pak
