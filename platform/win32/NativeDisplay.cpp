/*
 * Turns the Win32 messages of the thread that made the display into a queue of inputs. Poll
 * dispatches messages until a window procedure has called Report, then hands out the oldest entry
 * of FQueue; Wait sleeps until there may be more to serve. FQueue has no lock, so Wake and
 * RequestEnd only post to the hidden window, and WakeProc does its part on the display's own
 * thread.
 */
#include "platform/win32/NativeDisplay.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <string>

#include "platform/core/Exception.h"
#include "platform/core/SystemMessage.h"
#include "platform/core/TerminationRequest.h"

namespace {

constexpr UINT WakeMessage = WM_APP + 1;
constexpr UINT EndMessage = WM_APP + 2;

// The display a console's Ctrl-C is reported to; the handler runs on a thread of its own.
std::atomic<TNativeDisplay*> ConsoleListener{nullptr};

LRESULT CALLBACK WakeProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // wParam carries the signal number that RequestEnd posted, so a Ctrl-C comes out of Poll as an
    // EndRequest with SignalNumber SIGINT.
    if (msg == EndMessage) {
        if (auto* display = reinterpret_cast<TNativeDisplay*>(GetWindowLongPtrA(window, GWLP_USERDATA))) {
            TNativeInput end;
            end.Kind = TNativeInput::EndRequest;
            end.SignalNumber = static_cast<int>(wParam);
            display->Report(end);
        }
        return 0;
    }
    // WakeMessage needs no work of its own: its arrival has already ended the sleep in Wait.
    return msg == WakeMessage ? 0 : DefWindowProcA(window, msg, wParam, lParam);
}

const char* WakeClass()
{
    // Registered on the first call only. A failure is kept as null, and the constructor then
    // throws each time.
    static const char* const name = [] {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = WakeProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "CorvessaWake";
        return RegisterClassExA(&wc) ? wc.lpszClassName : nullptr;
    }();
    return name;
}

// Ctrl-C and Ctrl-Break at a console ask the program to end, as SIGINT does on Linux.
BOOL WINAPI ConsoleControl(DWORD event)
{
    // FALSE hands the other events, such as closing the console, to the next handler; TRUE below
    // keeps the default handler from ending the process.
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    NoteTerminationRequest(SIGINT);
    if (TNativeDisplay* display = ConsoleListener.load()) display->RequestEnd(SIGINT);
    return TRUE;
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // TRUE continues the enumeration, so a monitor that gives no information is left out without
    // losing the rest.
    if (!GetMonitorInfoA(monitor, &info)) return TRUE;
    auto& monitors = *reinterpret_cast<std::vector<TRect>*>(list);
    const TRect r = Rect(info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom);
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        monitors.insert(monitors.begin(), r);
    else
        monitors.push_back(r);
    return TRUE;
}

}  // namespace

TNativeDisplay::TNativeDisplay()
{
    // Without a desktop (Wine without an X display) no window can be made.
    HWND wake = WakeClass() && NativeWindowClass()
                    ? CreateWindowExA(0, WakeClass(), "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleA(nullptr), nullptr)
                    : nullptr;
    if (!wake || GetSystemMetrics(SM_CXSCREEN) <= 0)
        throw EOutOfResources("cannot open a display (" + SystemMessage(GetLastError()) + ")");
    SetWindowLongPtrA(wake, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    FWakeWindow = wake;
    ConsoleListener.store(this);
    SetConsoleCtrlHandler(ConsoleControl, TRUE);
}

TNativeDisplay::~TNativeDisplay()
{
    SetConsoleCtrlHandler(ConsoleControl, FALSE);
    ConsoleListener.store(nullptr);
    DestroyWindow(static_cast<HWND>(FWakeWindow));
}

TSize TNativeDisplay::PrimarySize() const { return TSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

std::vector<TRect> TNativeDisplay::Monitors() const
{
    std::vector<TRect> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    // The list is never empty: when nothing was enumerated, the primary size stands in as one
    // monitor at (0, 0).
    if (monitors.empty()) {
        const TSize size = PrimarySize();
        monitors.push_back(Rect(0, 0, size.cx, size.cy));
    }
    return monitors;
}

// The system's own display counter: the window system calls this as its count crosses zero.
void TNativeDisplay::ShowCursor(bool visible) { ::ShowCursor(visible ? TRUE : FALSE); }

std::optional<TNativeInput> TNativeDisplay::Poll()
{
    MSG msg;
    // Stops at the first message that yields input and leaves the rest with the system.
    while (FQueue.empty() && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Nothing here posts WM_QUIT; the window system ends its own loop.
        if (msg.message == WM_QUIT) continue;
        // Posts a WM_CHAR for a key press that makes a character, so the Char input follows its
        // KeyDown.
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (FQueue.empty()) return std::nullopt;
    TNativeInput input = FQueue.front();
    FQueue.pop_front();
    return input;
}

void TNativeDisplay::Wait(std::optional<std::chrono::steady_clock::time_point> deadline)
{
    if (!FQueue.empty()) return;
    DWORD timeout = INFINITE;
    if (deadline) {
        // Rounded up so as not to wake early: with 0.4 ms left the wait is 1 ms, where rounding
        // down would give 0 and return before the deadline.
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now()).count();
        if (ms <= 0) return;
        // One sleep lasts a minute at most, which also keeps the value clear of INFINITE. For a
        // deadline five minutes off this returns after 60000 ms, so the caller must check the time
        // and wait again.
        timeout = static_cast<DWORD>(std::min<long long>(ms, 60 * 1000));
    }
    // MWMO_INPUTAVAILABLE also returns for messages already in the queue that an earlier peek has
    // seen; without it the wait could sleep on them.
    MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void TNativeDisplay::Wake() { PostMessageA(static_cast<HWND>(FWakeWindow), WakeMessage, 0, 0); }

void TNativeDisplay::RequestEnd(int signalNumber)
{
    PostMessageA(static_cast<HWND>(FWakeWindow), EndMessage, static_cast<WPARAM>(signalNumber), 0);
}
