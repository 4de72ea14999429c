/*
 * Starts a thread that sleeps until the destructor sets the finished flag or the limit runs out; a
 * timeout names the current test on stderr and aborts.
 */
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace testing_support {

// FThread is the last member, so everything its function uses is built before it starts.
Watchdog::Watchdog(std::chrono::seconds limit)
    : FThread([this, limit] {
          std::unique_lock lock(FLock);
          if (FDone.wait_for(lock, limit, [this] { return FFinished; })) return;
          const auto* test = testing::UnitTest::GetInstance()->current_test_info();
          std::fprintf(stderr, "%s%s%s hung for %lld s\n", test ? test->test_suite_name() : "a test",
                       test ? "." : "", test ? test->name() : "", static_cast<long long>(limit.count()));
          std::abort();
      })
{
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard guard(FLock);
        FFinished = true;
    }
    FDone.notify_all();
    FThread.join();
}

}  // namespace testing_support
