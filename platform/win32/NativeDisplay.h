#pragma once
// The system's window station as the Win32 backend uses it: a window class for the program's
// windows, a hidden message-only window that other threads post wake-ups to, the queue of
// input the windows reported, the monitors, the cursor and the wait for messages. Made on
// the thread that runs the message loop, and used there only (Wake excepted).
#include <chrono>
#include <deque>
#include <optional>
#include <vector>

#include "platform/core/Types.h"
#include "platform/win32/NativeInput.h"

class TNativeDisplay {
public:
    // Raises EOutOfResources "cannot open a display (REASON)" when the system has no
    // desktop to show windows on.
    TNativeDisplay();
    ~TNativeDisplay();
    TNativeDisplay(const TNativeDisplay&) = delete;
    TNativeDisplay& operator=(const TNativeDisplay&) = delete;

    TSize PrimarySize() const;
    // Every monitor, the primary first; the primary's top-left corner is (0, 0) on Windows.
    std::vector<TRect> Monitors() const;
    void ShowCursor(bool visible);

    // Next reported input; serves the system's messages until one comes or none is left.
    std::optional<TNativeInput> Poll();
    // Returns when a message arrives, Wake is called, or the deadline passes.
    void Wait(std::optional<std::chrono::steady_clock::time_point> deadline);
    // Safe from any thread.
    void Wake();

    // For the window procedure and the console handler.
    void Report(const TNativeInput& input) { FQueue.push_back(input); }
    // Posts an end request (a console's Ctrl-C) from any thread.
    void RequestEnd(int signalNumber);

private:
    void* FWakeWindow = nullptr;  // HWND, owned
    std::deque<TNativeInput> FQueue;
};

// The window class every TNativeWindow belongs to.
const char* NativeWindowClass();
