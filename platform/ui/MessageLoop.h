#pragma once
// Taking messages off the queue. The order follows Windows: posted messages
// (input among them, in arrival order), then WM_PAINT for a window with an invalid area,
// then WM_TIMER for a timer that is due; hand-overs from worker threads (Synchronize) are
// served before any of these.
#include <optional>

#include "platform/ui/Window.h"

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Removes and returns the next message without waiting.
std::optional<MSG> PeekMessage();
// Waits until something can be taken: input, a posted message, an invalid window, a due
// timer or a hand-over.
void WaitMessage();
LRESULT DispatchMessage(const MSG& msg);
void PostQuitMessage(int exitCode);
