#pragma once
// Event types and flags shared by every control.
#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Types.h"

enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TShiftState = uint32_t;
constexpr TShiftState ssShift = 1u << 0;
constexpr TShiftState ssAlt = 1u << 1;
constexpr TShiftState ssCtrl = 1u << 2;
constexpr TShiftState ssLeft = 1u << 3;
constexpr TShiftState ssRight = 1u << 4;
constexpr TShiftState ssMiddle = 1u << 5;
constexpr TShiftState ssDouble = 1u << 6;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
// WheelDelta: 120 a notch, positive away from the user; MousePos in screen coordinates.
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;

// Control style flags.
constexpr uint32_t csCaptureMouse = 1u << 0;   // keeps the mouse while a button is held
constexpr uint32_t csClickEvents = 1u << 1;    // a press and release inside make a click
constexpr uint32_t csDoubleClicks = 1u << 2;   // double clicks become DblClick
constexpr uint32_t csOpaque = 1u << 3;         // covers its bounds: the parent need not paint beneath
constexpr uint32_t csAcceptsControls = 1u << 4;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
