#pragma once
// A headless application for a test's lifetime: the headless backend, the application
// object, and loops that always end (a fault fails the test instead of hanging it).
#include <chrono>
#include <functional>

#include "platform/headless/HeadlessBackend.h"

namespace testing_support {

class HeadlessApp {
public:
    explicit HeadlessApp(TSize screen = {800, 600}, int bitsPerPixel = 32);
    ~HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    THeadlessBackend& Backend() { return *FBackend; }

    // Handles messages until done() holds or limit (real time) passes; returns done().
    bool RunUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Handles whatever is waiting now, without waiting for more.
    void ProcessMessages();
    // Handles messages for the given real time.
    void RunFor(std::chrono::milliseconds duration);

private:
    THeadlessBackend* FBackend;  // owned by the window system
};

}  // namespace testing_support
