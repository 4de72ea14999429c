#pragma once
// A run without a display: the headless backend installed as the window system's, the
// application object, and loops that always end, for as long as the object lives. Tests,
// corvessa-pak's check and render, the benchmarks and the fuzz targets each run in one.
//
// One session at a time: the window system and the application object are the process's.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "platform/headless/HeadlessBackend.h"
#include "platform/ui/ApplicationScope.h"

class THeadlessSession {
public:
    explicit THeadlessSession(TSize screen = {800, 600}, int bitsPerPixel = 32);
    // A backend of the caller's making, such as one that answers boxes its own way.
    explicit THeadlessSession(std::unique_ptr<THeadlessBackend> backend);
    ~THeadlessSession();
    THeadlessSession(const THeadlessSession&) = delete;
    THeadlessSession& operator=(const THeadlessSession&) = delete;

    THeadlessBackend& Backend() { return *FBackend; }

    // Handles messages until done() holds or limit (real time) passes; returns done().
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Handles whatever is waiting now, without waiting for more.
    void ProcessMessages();
    // Handles messages for the given real time.
    void RunFor(std::chrono::milliseconds duration);

private:
    // Installs the backend before the application object is made, and takes it away after.
    class TBackendInstalled {
    public:
        explicit TBackendInstalled(std::unique_ptr<THeadlessBackend> backend);
        ~TBackendInstalled();
        TBackendInstalled(const TBackendInstalled&) = delete;
        TBackendInstalled& operator=(const TBackendInstalled&) = delete;
    };

    THeadlessBackend* FBackend;  // owned by the window system
    TBackendInstalled FInstalled;
    TApplicationScope FApplication;
};
