#pragma once
// Input as the native windows report it, in terms that need no Windows header: the Win32
// backend turns each into the window system's TInputEvent. Owner is the key the backend
// gave the native window (its TWindow).
#include <cstdint>

#include "platform/core/Types.h"

struct TNativeInput {
    enum TKind { MouseMove, MouseDown, MouseUp, MouseWheel, KeyDown, KeyUp, Char, CloseRequest, Exposed, EndRequest };
    TKind Kind = MouseMove;
    const void* Owner = nullptr;
    TPoint Pos;                // client coordinates
    int Button = 0;            // 0 left, 1 right, 2 middle
    bool DoubleClick = false;
    int WheelDelta = 0;        // 120 a notch, positive away from the user
    uint16_t Key = 0;          // virtual-key code
    bool System = false;       // WM_SYSKEYDOWN / WM_SYSKEYUP
    uint8_t Ch = 0;            // a byte of the ANSI code page
    uint32_t Shift = 0;        // 1 Shift, 2 Alt, 4 Ctrl
    int SignalNumber = 0;      // for EndRequest: SIGINT for a console's Ctrl-C, 0 otherwise
};
