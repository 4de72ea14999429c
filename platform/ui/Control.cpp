/*
 * Keeps a control's bounds, visibility, colour and font, and turns mouse messages into events.
 * Repainting is asked of the parent, which Invalidate hands the control's rectangle. Input runs
 * from Perform through WndProc and HandleMouseMessage to virtual hooks such as MouseDown and
 * Click, which fire the assigned events. FParentColor and FParentFont decide whether colour and
 * font follow the parent; setting either directly ends that. FParent is only read here and changes
 * through the parent's InsertControl and RemoveControl.
 */
#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/core/ClassInfo.h"
#include "platform/core/Published.h"
#include "platform/core/ScopeExit.h"
#include "platform/graphics/ColorProperty.h"
#include "platform/graphics/Font.h"
#include "platform/ui/WinControl.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowSystem.h"

const TClassInfo& TControl::StaticClassInfo()
{
    static const TClassInfo info = [] {
        TClassInfo i("TControl", &TComponent::StaticClassInfo());
        i.Add(IntProperty<TControl, int>("Left", &TControl::Left, &TControl::SetLeft, std::nullopt, Stored::Always));
        i.Add(IntProperty<TControl, int>("Top", &TControl::Top, &TControl::SetTop, std::nullopt, Stored::Always));
        i.Add(IntProperty<TControl, int>("Width", &TControl::Width, &TControl::SetWidth, std::nullopt, Stored::Always));
        i.Add(IntProperty<TControl, int>("Height", &TControl::Height, &TControl::SetHeight, std::nullopt, Stored::Always));
        return i;
    }();
    return info;
}
const TClassInfo& TControl::ClassInfo() const { return StaticClassInfo(); }

TPropInfo TControl::ColorPropertyInfo(TColor def)
{
    TPropInfo p = ColorProperty<TControl>("Color", &TControl::Color, &TControl::SetColor, def);
    // Narrows the storing rule: with def clBtnFace, a control coloured clBtnFace stores nothing,
    // and neither does one that follows its parent. def is captured by value because the rule
    // outlives this call.
    p.Stored = [def](const TObject& o) {
        const auto& c = static_cast<const TControl&>(o);
        return !c.ParentColor() && c.Color() != def;
    };
    return p;
}

void TControl::PublishMouseEvents(TClassInfo& info)
{
    info.Add(EventProperty<TControl, TNotifyEvent>("OnClick", &TControl::OnClick));
    info.Add(EventProperty<TControl, TNotifyEvent>("OnDblClick", &TControl::OnDblClick));
    info.Add(EventProperty<TControl, TMouseEvent>("OnMouseDown", &TControl::OnMouseDown));
    info.Add(EventProperty<TControl, TMouseMoveEvent>("OnMouseMove", &TControl::OnMouseMove));
    info.Add(EventProperty<TControl, TMouseEvent>("OnMouseUp", &TControl::OnMouseUp));
}

TPropInfo TControl::FontPropertyInfo()
{
    TPropInfo p = ObjectProperty<TControl, TFont>("Font", &TControl::Font);
    p.Stored = [](const TObject& o) { return !static_cast<const TControl&>(o).ParentFont(); };
    return p;
}

TControl::TControl(TComponent* owner) : TComponent(owner), FFont(std::make_unique<TFont>())
{
    // A change made through Font() counts as choosing a font, so the control stops following its
    // parent. The flag is cleared first, or FontChanged would copy the parent's font over the
    // change.
    FFont->OnChange = [this](TObject*) {
        FParentFont = false;
        FontChanged();
    };
}

TControl::~TControl()
{
    if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == FParent) return;
    if (FParent) {
        // The old area must be marked while FParent is still set, since Invalidate does nothing
        // without a parent.
        Invalidate();
        FParent->RemoveControl(this);
    }
    if (parent) {
        parent->InsertControl(this);
        if (FParentColor) ParentColorChanged();
        if (FParentFont) FontChanged();
        Invalidate();
    }
}

TPoint TControl::ClientOrigin() const
{
    if (!FParent) return Point(FLeft, FTop);
    const TPoint p = FParent->ClientOrigin();
    return Point(p.X + FLeft, p.Y + FTop);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* value)
{
    if (auto* parent = dynamic_cast<TWinControl*>(value)) SetParent(parent);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
    // Marks the area being left; the second call marks the new one. Moving Left from 0 to 50 at
    // Width 20 repaints 0 to 20, then 50 to 70.
    Invalidate();
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    Invalidate();
    Resize();
}

void TControl::SetVisible(bool value)
{
    if (value == FVisible) return;
    // Invalidate ignores a hidden control, so the area is marked before the flag drops and after
    // it rises.
    if (!value) Invalidate();
    FVisible = value;
    if (value) Invalidate();
}

bool TControl::Showing() const
{
    if (!FVisible) return false;
    return FParent ? FParent->Showing() : false;
}

void TControl::SetColor(TColor value)
{
    // Cleared before the comparison, so setting the colour the control already has still detaches
    // it from its parent.
    FParentColor = false;
    if (value == FColor) return;
    FColor = value;
    Invalidate();
}

void TControl::SetParentColor(bool value)
{
    if (value == FParentColor) return;
    FParentColor = value;
    if (value) ParentColorChanged();
}

void TControl::ParentColorChanged()
{
    if (FParentColor && FParent && FParent->Color() != FColor) {
        FColor = FParent->Color();
        Invalidate();
    }
}

void TControl::SetParentFont(bool value)
{
    if (value == FParentFont) return;
    FParentFont = value;
    if (value) FontChanged();
}

void TControl::FontChanged()
{
    if (FParentFont && FParent) {
        // The handler is taken off during the copy, because it would clear FParentFont and the
        // control would stop following its parent.
        auto handler = std::move(FFont->OnChange);
        FFont->Assign(FParent->Font());
        FFont->OnChange = std::move(handler);
    }
    Invalidate();
}

void TControl::Invalidate()
{
    if (!FParent || !FVisible) return;
    FParent->InvalidateArea(BoundsRect());
}

void TControl::Repaint()
{
    Invalidate();
    Update();
}

void TControl::Update()
{
    if (FParent) FParent->Update();
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam)
{
    TMessage message{msg, wParam, lParam, 0};
    // Releasing the control is put off while a dispatch into it runs.
    ++FDispatchDepth;
    // Runs when WndProc throws as well. A Perform made from inside a handler takes the count from
    // 1 to 2, so InUse stays true until the outermost call ends.
    TScopeExit dispatched([this] { --FDispatchDepth; });
    WndProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK:
        HandleMouseMessage(message);
        break;
    default:
        break;
    }
}

TShiftState KeysToShiftState(WPARAM keys)
{
    TShiftState s = 0;
    if (keys & MK_SHIFT) s |= ssShift;
    if (keys & MK_CONTROL) s |= ssCtrl;
    if (keys & MK_LBUTTON) s |= ssLeft;
    if (keys & MK_RBUTTON) s |= ssRight;
    if (keys & MK_MBUTTON) s |= ssMiddle;
    // The key flags of a mouse message carry no Alt, so that bit comes from the keyboard state.
    // Shift, Alt and the left button give 1 | 2 | 8 = 11.
    return s | (KeyboardShiftState() & ssAlt);
}

TShiftState KeyboardShiftState() { return window_system::State().KeyboardShift; }

void TControl::HandleMouseMessage(TMessage& message)
{
    const int x = GetXLParam(message.LParam);
    const int y = GetYLParam(message.LParam);
    TShiftState shift = KeysToShiftState(message.WParam);
    auto button = [&](UINT down) {
        return down == WM_LBUTTONDOWN ? mbLeft : down == WM_RBUTTONDOWN ? mbRight : mbMiddle;
    };
    switch (message.Msg) {
    case WM_MOUSEMOVE:
        MouseMove(shift, x, y);
        break;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
        // Only a plain left press arms a click. The second press of a double click arrives as
        // WM_LBUTTONDBLCLK, so its release makes no further click.
        if (message.Msg == WM_LBUTTONDOWN && (FControlStyle & csClickEvents)) FClicked = true;
        MouseDown(button(message.Msg), shift, x, y);
        break;
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
        if (message.Msg == WM_LBUTTONDBLCLK && (FControlStyle & csDoubleClicks)) DblClick();
        // Each button's messages are numbered press, release, double click, so subtracting 2 here,
        // or 1 on release, gives the press: WM_RBUTTONDBLCLK 0x0206 becomes WM_RBUTTONDOWN 0x0204.
        MouseDown(button(message.Msg - 2), shift | ssDouble, x, y);
        break;
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP: {
        MouseUp(button(message.Msg - 1), shift, x, y);
        if (message.Msg == WM_LBUTTONUP && FClicked) {
            // Disarmed before Click runs, so messages sent by a handler find no click pending. A
            // release outside the client rectangle drops the click.
            FClicked = false;
            if (ClientRect().Contains(Point(x, y))) Click();
        }
        break;
    }
    default:
        break;
    }
}

void TControl::Click()
{
    if (OnClick) OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::BringToFront()
{
    // The stacking order is kept by the parent, so without one there is nothing to change.
    if (FParent) FParent->ChangeZOrder(this, true);
}

void TControl::SendToBack()
{
    if (FParent) FParent->ChangeZOrder(this, false);
}
