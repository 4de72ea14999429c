/*
 * Runs one system window: its pixels come from a callback and its events go to the display's
 * queue. The constructor passes the TState to CreateWindowExA, WindowProc ties it to the handle at
 * WM_NCCREATE, and later messages find it there. Mouse and key messages become inputs through
 * MouseInput and KeyInput. Pixels go out when Windows asks, in Paint, or when the owner asks, in
 * Present, and both end in Blit.
 */
#include "platform/win32/NativeWindow.h"

#include <windows.h>
#include <windowsx.h>

#include <algorithm>

#include "platform/core/Exception.h"
#include "platform/graphics/Surface.h"
#include "platform/win32/NativeDisplay.h"

// The window's user data holds this object's address, so it must stay in place until the handle is
// destroyed. Display and Key are borrowed.
struct TNativeWindow::TState {
    HWND Handle = nullptr;
    TNativeDisplay* Display = nullptr;
    const void* Key = nullptr;
    // Called afresh for each paint and each Present, so the owner may replace its surface in
    // between. Null means there is nothing to show yet.
    std::function<const TSurface*()> Surface;
    bool Topmost = false;
};

namespace {

// A window DC, released with the object that holds it.
class TWindowDC {
public:
    explicit TWindowDC(HWND window) : FWindow(window), FDC(GetDC(window)) {}
    ~TWindowDC()
    {
        // GetDC can fail, and then there is nothing to give back; callers check Get for null
        // before drawing.
        if (FDC) ReleaseDC(FWindow, FDC);
    }
    TWindowDC(const TWindowDC&) = delete;
    TWindowDC& operator=(const TWindowDC&) = delete;
    HDC Get() const { return FDC; }

private:
    HWND FWindow;
    HDC FDC;
};

// Dialog and Tool get the same style here and differ only in ExStyleOf. No style includes
// WS_VISIBLE, so a new window stays hidden until Update shows it.
DWORD StyleOf(TNativeFrame frame)
{
    switch (frame) {
    case TNativeFrame::None: return WS_POPUP;
    case TNativeFrame::Single: return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    case TNativeFrame::Sizeable: return WS_OVERLAPPEDWINDOW;
    case TNativeFrame::Dialog: return WS_POPUP | WS_CAPTION | WS_SYSMENU;
    case TNativeFrame::Tool: return WS_POPUP | WS_CAPTION | WS_SYSMENU;
    }
    return WS_POPUP;
}

DWORD ExStyleOf(TNativeFrame frame, bool topmost)
{
    DWORD style = topmost ? WS_EX_TOPMOST : 0;
    if (frame == TNativeFrame::Tool) style |= WS_EX_TOOLWINDOW;
    if (frame == TNativeFrame::Dialog) style |= WS_EX_DLGMODALFRAME;
    return style;
}

// The window's outer rectangle for a client area at client (screen coordinates).
RECT OuterRect(const TNativeWindowParams& params, bool topmost)
{
    RECT r{params.Client.Left, params.Client.Top, params.Client.Right, params.Client.Bottom};
    // An empty or inverted client area becomes at least one pixel each way: left 100, right 100
    // turns into 100 to 101.
    r.right = std::max(r.right, r.left + 1);
    r.bottom = std::max(r.bottom, r.top + 1);
    // Grows the rectangle outwards by frame and caption, so the client area itself lands on the
    // requested coordinates. The styles must be those the window is created with, or the client
    // area would be shifted and missized.
    AdjustWindowRectEx(&r, StyleOf(params.Frame), FALSE, ExStyleOf(params.Frame, topmost));
    return r;
}

// Shows area (client coordinates) of surface on dc. The rows of area are handed over as a
// top-down DIB of their own, so the copy starts at its first row whatever way up the call
// counts its source lines.
void Blit(HDC dc, const TSurface& surface, const RECT& area)
{
    // Clips the area to the surface: a span from -5 to 50 on a surface 40 wide becomes 0 to 40.
    // What lies outside the surface is not drawn.
    const LONG left = std::max<LONG>(area.left, 0), top = std::max<LONG>(area.top, 0);
    const LONG right = std::min<LONG>(area.right, surface.Width()), bottom = std::min<LONG>(area.bottom, surface.Height());
    if (right <= left || bottom <= top || surface.BitsPerPixel() != 32) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    // The full surface width, even for a narrow area, because it tells the system how far apart
    // the rows are; the source x of left picks the columns. For rows 10 to 30 the height is -20
    // and the pixels start at row 10, which is then source row 0.
    info.bmiHeader.biWidth = surface.Width();
    info.bmiHeader.biHeight = -(bottom - top);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(right - left), static_cast<DWORD>(bottom - top), left, 0, 0,
                      static_cast<UINT>(bottom - top), surface.Pixels32(top), &info, DIB_RGB_COLORS);
}

// Mouse messages carry flags for Shift and Ctrl but none for Alt, so Alt is read from the key
// state. Ctrl and Alt together give 4 + 2 = 6.
uint32_t ShiftOf(WPARAM keys)
{
    uint32_t shift = 0;
    if (keys & MK_SHIFT) shift |= 1;
    if (GetKeyState(VK_MENU) < 0) shift |= 2;
    if (keys & MK_CONTROL) shift |= 4;
    return shift;
}

// Key messages carry no Shift or Ctrl flags, so all three come from GetKeyState, whose result is
// negative while a key is down. It follows the messages this thread has taken out, so it matches
// the key being handled.
uint32_t KeyboardShift()
{
    uint32_t shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= 1;
    if (GetKeyState(VK_MENU) < 0) shift |= 2;
    if (GetKeyState(VK_CONTROL) < 0) shift |= 4;
    return shift;
}

// Returns false, with nothing reported, for a message that is not one of the mouse messages below;
// WindowProc then goes on to its own cases.
bool MouseInput(TNativeWindow::TState& state, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TNativeInput input;
    input.Owner = state.Key;
    // These macros keep the sign: a monitor left of the primary has negative screen coordinates,
    // which a plain low word would turn into large positive ones.
    input.Pos = Point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // For the wheel the high word of wParam holds the turn, so only the low word is taken as key
    // flags.
    input.Shift = ShiftOf(GET_KEYSTATE_WPARAM(wParam));
    switch (msg) {
    case WM_MOUSEMOVE: input.Kind = TNativeInput::MouseMove; break;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
        input.Kind = TNativeInput::MouseDown;
        // The second press of a double click arrives as a DBLCLK message in place of the DOWN one,
        // so it must be reported as a press too or its release would have no partner.
        input.DoubleClick = msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
        break;
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP: input.Kind = TNativeInput::MouseUp; break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
        // A sideways turn counts as a turn too. The wheel's position is the screen's.
        input.Kind = TNativeInput::MouseWheel;
        input.WheelDelta = GET_WHEEL_DELTA_WPARAM(wParam);
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(state.Handle, &p);
        input.Pos = Point(p.x, p.y);
        break;
    }
    default: return false;
    }
    // Button stays 0 for the left button, and for moves and wheel turns as well.
    if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP || msg == WM_RBUTTONDBLCLK) input.Button = 1;
    if (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONUP || msg == WM_MBUTTONDBLCLK) input.Button = 2;
    state.Display->Report(input);
    return true;
}

void KeyInput(TNativeWindow::TState& state, TNativeInput::TKind kind, WPARAM wParam, bool system)
{
    TNativeInput input;
    input.Kind = kind;
    input.Owner = state.Key;
    input.Shift = KeyboardShift();
    // wParam means a character in WM_CHAR and a virtual-key code in the other messages, so just
    // one of Ch and Key is filled. The window class is an ANSI one, hence a single byte.
    if (kind == TNativeInput::Char)
        input.Ch = static_cast<uint8_t>(wParam);
    else
        input.Key = static_cast<uint16_t>(wParam);
    input.System = system;
    state.Display->Report(input);
}

void Paint(TNativeWindow::TState& state)
{
    PAINTSTRUCT ps;
    // BeginPaint also validates the invalid area; without it Windows would go on sending WM_PAINT.
    HDC dc = BeginPaint(state.Handle, &ps);
    if (!dc) return;
    const TSurface* surface = state.Surface ? state.Surface() : nullptr;
    if (surface) {
        Blit(dc, *surface, ps.rcPaint);
    } else {
        FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // Nothing drawn yet: the window system paints it and presents it.
        TNativeInput exposed;
        exposed.Kind = TNativeInput::Exposed;
        exposed.Owner = state.Key;
        state.Display->Report(exposed);
    }
    EndPaint(state.Handle, &ps);
}

LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE brings the pointer given to CreateWindowExA. Handle is set here and not from the
    // call's result, so messages sent while the window is still being created can already use it.
    if (msg == WM_NCCREATE) {
        auto* created = reinterpret_cast<TNativeWindow::TState*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        created->Handle = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* state = reinterpret_cast<TNativeWindow::TState*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Some messages come before WM_NCCREATE, when no state is attached yet; they get the default
    // handling.
    if (!state) return DefWindowProcA(window, msg, wParam, lParam);
    if (MouseInput(*state, msg, wParam, lParam)) return 0;
    switch (msg) {
    case WM_KEYDOWN: KeyInput(*state, TNativeInput::KeyDown, wParam, false); return 0;
    case WM_KEYUP: KeyInput(*state, TNativeInput::KeyUp, wParam, false); return 0;
    case WM_CHAR: KeyInput(*state, TNativeInput::Char, wParam, false); return 0;
    // The system's own handling stays too: Alt+F4 asks the window to close, as everywhere.
    case WM_SYSKEYDOWN: KeyInput(*state, TNativeInput::KeyDown, wParam, true); break;
    case WM_SYSKEYUP: KeyInput(*state, TNativeInput::KeyUp, wParam, true); break;
    // The default handling would destroy the window. Here the close is only reported, and the
    // window stays until its owner destroys the TNativeWindow.
    case WM_CLOSE: {
        TNativeInput close;
        close.Kind = TNativeInput::CloseRequest;
        close.Owner = state->Key;
        state->Display->Report(close);
        return 0;
    }
    case WM_ENDSESSION:
        // wParam is zero when the session does not end after all, and then nothing is reported.
        // SignalNumber stays 0, which tells this from a console's Ctrl-C.
        if (wParam) {
            TNativeInput end;
            end.Kind = TNativeInput::EndRequest;
            state->Display->Report(end);
        }
        return 0;
    case WM_PAINT: Paint(*state); return 0;
    case WM_ERASEBKGND: return 1;  // every paint covers its area with the surface
    // The last message a window gets; detaching the state here leaves no pointer to it in the user
    // data.
    case WM_NCDESTROY: SetWindowLongPtrA(window, GWLP_USERDATA, 0); break;
    default: break;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

}  // namespace

const char* NativeWindowClass()
{
    static const char* const name = [] {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        // Without CS_DBLCLKS Windows sends no DBLCLK messages, and DoubleClick would never be set.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        // The program's own icon, where it carries one (resource 1).
        wc.hIcon = LoadIconA(wc.hInstance, MAKEINTRESOURCEA(1));
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.lpszClassName = "CorvessaWindow";
        return RegisterClassExA(&wc) ? wc.lpszClassName : nullptr;
    }();
    return name;
}

TNativeWindow::TNativeWindow(TNativeDisplay& display, const void* key, const TNativeWindowParams& params,
                             TNativeWindow* owner, std::function<const TSurface*()> surface)
    : FKey(key), FState(std::make_unique<TState>())
{
    FState->Display = &display;
    FState->Key = key;
    FState->Surface = std::move(surface);
    // A window stays above the window it belongs to: a box opened by a topmost show is
    // topmost too, as Windows makes the windows a topmost window owns.
    FState->Topmost = params.Topmost || (owner && owner->FState->Topmost);
    const RECT r = OuterRect(params, FState->Topmost);
    HWND ownerHandle = owner ? owner->FState->Handle : nullptr;
    // The state goes along as the creation parameter for WM_NCCREATE. If creation fails, the
    // exception leaves the constructor and FState frees the state.
    if (!CreateWindowExA(ExStyleOf(params.Frame, FState->Topmost), NativeWindowClass(), params.Caption.c_str(),
                         StyleOf(params.Frame), r.left, r.top, r.right - r.left, r.bottom - r.top, ownerHandle,
                         nullptr, GetModuleHandleA(nullptr), FState.get()))
        throw EOutOfResources("Cannot create a window");
}

TNativeWindow::~TNativeWindow()
{
    // Windows destroys owned windows together with their owner, so the handle may be gone before
    // this object is. FState is released only after this body, so the messages sent during
    // destruction still find it.
    if (FState->Handle && IsWindow(FState->Handle)) DestroyWindow(FState->Handle);
}

void TNativeWindow::Update(const TNativeWindowParams& params, bool visible)
{
    HWND window = FState->Handle;
    SetWindowTextA(window, params.Caption.c_str());
    // A window topmost since its creation stays so whatever params says, since it may have that
    // from its owner, which params does not show. For the others params decides at each call.
    const bool topmost = FState->Topmost || params.Topmost;
    const RECT r = OuterRect(params, topmost);
    SetWindowPos(window, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOACTIVATE);
    // Done after the move, so that a window appears at its new place. ShowWindow is called only on
    // a change, because SW_SHOW also activates the window and a mere update should not take the
    // focus.
    if (visible != (IsWindowVisible(window) != FALSE)) ShowWindow(window, visible ? SW_SHOW : SW_HIDE);
}

// Draws at once, outside WM_PAINT, and leaves the system's invalid area as it is. Without a
// surface it does nothing: the black fill and the Exposed report belong to Paint.
void TNativeWindow::Present(const TRect& area)
{
    const TSurface* surface = FState->Surface ? FState->Surface() : nullptr;
    if (!surface) return;
    TWindowDC dc(FState->Handle);
    if (!dc.Get()) return;
    Blit(dc.Get(), *surface, RECT{area.Left, area.Top, area.Right, area.Bottom});
}

void TNativeWindow::Activate()
{
    // Brings the window to the front first, then gives it the keyboard. SetFocus works only for
    // windows of the calling thread, so this must run on the thread that created the window.
    SetForegroundWindow(FState->Handle);
    SetFocus(FState->Handle);
}
