#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace testing_support {

// Ends the test program with a message when the scope is still running after the limit.
// For tests whose fault would be a hang out of reach of every other time limit: a worker
// joined from its own tick, a message loop that never returns.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex FLock;
    std::condition_variable FDone;
    bool FFinished = false;
    std::thread FThread;
};

}  // namespace testing_support
