#pragma once
// The backend for tests: no display. Tests post input, move a clock of their own for the
// window-system timers, read the screen, and answer message boxes. Every wait is guarded
// by a time limit, so a fault fails the test instead of hanging it.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Exception.h"
#include "platform/ui/Backend.h"

class TSurface;

// Raised when the message loop would wait longer than the test allows.
class EHeadlessTimeout : public Exception {
public:
    using Exception::Exception;
};

struct TMessageBoxRecord {
    HWND Window = nullptr;  // the box, while it is up
    std::string Caption;
    std::string Text;
    uint32_t Flags = 0;
    TRect Bounds;   // where the box stood on the screen
    int Answer = 0;
};

class THeadlessBackend : public TBackend {
public:
    explicit THeadlessBackend(TSize screen = {800, 600}, int bitsPerPixel = 32);
    ~THeadlessBackend() override;

    TSize ScreenSize() override { return FScreen; }
    std::vector<TRect> MonitorBounds() override;
    // Monitors beside the primary one (the screen), in screen coordinates.
    void AddMonitor(const TRect& bounds) { FOtherMonitors.push_back(bounds); }
    void ActivateWindow(HWND window) override { FActivated = window; }
    // The window the display was last asked to activate (give the keyboard to).
    HWND Activated() const { return FActivated; }
    int ScreenBitsPerPixel() override { return FBitsPerPixel; }
    void Present(HWND window, const TRect& rect) override;
    void CursorVisibilityChanged(bool visible) override;
    void MessageBoxShown(HWND box, const std::string& caption, const std::string& text, uint32_t flags) override;
    std::optional<TInputEvent> PollEvent() override;
    void WaitForEvent(std::optional<TClock::time_point> deadline) override;
    void Wake() override;
    TClock::time_point Now() override;

    // The clock of window-system timers: real by default; manual once UseManualClock is
    // called, after which only AdvanceClock moves it.
    void UseManualClock();
    void AdvanceClock(std::chrono::milliseconds step);

    // Real time the message loop may wait, counted from this call (default 20 s).
    void SetTimeLimit(std::chrono::milliseconds limit);
    // Called whenever the loop would wait; a script can post input or move the clock here.
    std::function<void()> OnIdle;

    void PostInput(const TInputEvent& event);
    void MouseMove(HWND window, int x, int y);
    void MouseDown(HWND window, int x, int y, int button = 0, bool doubleClick = false);
    void MouseUp(HWND window, int x, int y, int button = 0);
    void Click(HWND window, int x, int y);  // press and release
    void MouseWheel(HWND window, int x, int y, int delta);
    // Key down, its character (when ch is not 0) and key up, as a keyboard delivers them.
    void KeyStroke(uint16_t key, uint8_t ch = 0, bool system = false);
    void RequestClose(HWND window);

    // Answers boxes as they appear; the default answers IDOK.
    std::function<int(const TMessageBoxRecord&)> Answerer;
    const std::vector<TMessageBoxRecord>& MessageBoxes() const { return FBoxes; }

    bool CursorVisible() const { return FCursorVisible; }
    int PresentCount() const { return FPresentCount; }
    // The areas shown since the last ClearPresented, in the order they were shown.
    const std::vector<TRect>& Presented() const { return FPresented; }
    void ClearPresented() { FPresented.clear(); }
    // The screen as the viewer would see it: visible windows in stacking order on black.
    std::unique_ptr<TSurface> Screenshot() const;

private:
    TSize FScreen;
    std::vector<TRect> FOtherMonitors;
    HWND FActivated = nullptr;
    int FBitsPerPixel;
    bool FManualClock = false;
    TClock::time_point FManualNow;
    TClock::time_point FGuardDeadline;
    std::mutex FLock;
    std::condition_variable FSignal;
    std::deque<TInputEvent> FInput;
    bool FWoken = false;
    bool FCursorVisible = true;
    int FPresentCount = 0;
    std::vector<TRect> FPresented;
    std::vector<TMessageBoxRecord> FBoxes;
};

// Writes a 32-bit surface as a PNG file on a host path.
void SaveSurfacePng(const TSurface& surface, const std::string& hostPath);
