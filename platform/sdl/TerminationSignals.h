#pragma once
// SIGINT, SIGTERM and SIGHUP as requests to end rather than as the end itself.
//
// A signal handler may only do what is safe at any instant, so ours records the signal
// number in a pipe and nothing more. A thread of the watcher's reads the pipe and hands
// each number on in ordinary code, where waking the display's event wait is allowed.
// Signals caught while no watcher runs stay in the pipe for the next one.
#include <functional>
#include <thread>

// Installs the handlers, once per process. A signal that the program was started with
// ignored (nohup, a background job) stays ignored. False where the system has no such
// signals; they are then left to the display library.
bool CatchTerminationSignals();

class TTerminationSignalWatcher {
public:
    // report runs on the watcher's thread, once per caught signal, in order.
    explicit TTerminationSignalWatcher(std::function<void(int signal)> report);
    ~TTerminationSignalWatcher();
    TTerminationSignalWatcher(const TTerminationSignalWatcher&) = delete;
    TTerminationSignalWatcher& operator=(const TTerminationSignalWatcher&) = delete;

private:
    void Watch();

    std::function<void(int)> FReport;
    int FStop[2] = {-1, -1};
    std::thread FThread;
};
