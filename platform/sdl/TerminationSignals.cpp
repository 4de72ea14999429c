#include "platform/sdl/TerminationSignals.h"

#if defined(__unix__) || defined(__APPLE__)

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/core/Exception.h"
#include "platform/core/ScopeExit.h"
#include "platform/core/TerminationRequest.h"

namespace {

constexpr int Caught[] = {SIGINT, SIGTERM, SIGHUP};

// Made before the handlers are installed and kept for the whole run.
int gSignalPipe[2] = {-1, -1};

void RecordSignal(int number)
{
    const int savedErrno = errno;
    // Work that keeps the loop waiting sees it at once; the loop hears it through the pipe.
    NoteTerminationRequest(number);
    const auto byte = static_cast<unsigned char>(number);
    // A full pipe holds requests enough to end the program; this one may be dropped.
    [[maybe_unused]] const ssize_t written = write(gSignalPipe[1], &byte, 1);
    errno = savedErrno;
}

void MakePipe(int (&ends)[2])
{
    if (pipe(ends) != 0) throw EOutOfResources(std::string("Cannot make a pipe: ") + std::strerror(errno));
    for (int fd : ends) {
        fcntl(fd, F_SETFD, FD_CLOEXEC);
        // The handler must never block, and the watcher drains the pipe to its end.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
}

void ClosePipe(int (&ends)[2])
{
    for (int& fd : ends) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

}  // namespace

bool CatchTerminationSignals()
{
    static std::once_flag once;
    std::call_once(once, [] {
        MakePipe(gSignalPipe);
        for (int number : Caught) {
            struct sigaction current {};
            sigaction(number, nullptr, &current);
            if (current.sa_handler == SIG_IGN) continue;
            struct sigaction action {};
            action.sa_handler = RecordSignal;
            sigfillset(&action.sa_mask);
            // File reads and writes under way when a signal comes carry on instead of
            // failing half done.
            action.sa_flags = SA_RESTART;
            sigaction(number, &action, nullptr);
        }
    });
    return true;
}

TTerminationSignalWatcher::TTerminationSignalWatcher(std::function<void(int signal)> report)
    : FReport(std::move(report))
{
    CatchTerminationSignals();
    MakePipe(FStop);
    TScopeExit closeStop([this] { ClosePipe(FStop); });  // when the thread cannot start
    FThread = std::thread([this] { Watch(); });
    closeStop.Dismiss();
}

TTerminationSignalWatcher::~TTerminationSignalWatcher()
{
    const unsigned char stop = 0;
    [[maybe_unused]] const ssize_t written = write(FStop[1], &stop, 1);
    FThread.join();
    ClosePipe(FStop);
}

void TTerminationSignalWatcher::Watch()
{
    pollfd ends[2] = {{gSignalPipe[0], POLLIN, 0}, {FStop[0], POLLIN, 0}};
    for (;;) {
        if (poll(ends, 2, -1) < 0) {
            // The signal itself may have landed on this thread.
            if (errno == EINTR) continue;
            return;
        }
        if (ends[0].revents & POLLIN) {
            unsigned char numbers[64];
            ssize_t count;
            while ((count = read(gSignalPipe[0], numbers, sizeof numbers)) > 0)
                for (ssize_t i = 0; i < count; ++i) FReport(numbers[i]);
        }
        if (ends[1].revents) return;
    }
}

#else

bool CatchTerminationSignals() { return false; }

TTerminationSignalWatcher::TTerminationSignalWatcher(std::function<void(int signal)> report)
    : FReport(std::move(report))
{
}

TTerminationSignalWatcher::~TTerminationSignalWatcher() = default;

void TTerminationSignalWatcher::Watch() {}

#endif
