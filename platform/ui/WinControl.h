#pragma once
// A control with a window of its own, holding windowless child controls. Here every
// windowed control is a top-level window (a form or a box).
//
// Painting: on WM_PAINT it paints its invalid area on its own surface or, when the
// message's WParam is a DC, into that DC: first WM_ERASEBKGND (its colour, leaving out the
// areas of opaque children) unless the DC was given, then each visible child in z-order,
// bottom first, through WM_PAINT with a DC whose origin is the child's top-left corner and
// whose clipping is the child's bounds.
//
// Mouse input goes to the topmost visible child under the cursor, else to this control;
// a child that took a button press keeps the mouse until the buttons are released.
#include <vector>

#include "platform/graphics/Gdi.h"
#include "platform/ui/Control.h"
#include "platform/ui/Window.h"

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    HWND Handle();                  // creates the window when needed
    bool HandleAllocated() const { return FHandle != nullptr; }

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(static_cast<size_t>(index)); }
    // The topmost visible child containing p (client coordinates), or null.
    TControl* ControlAtPos(TPoint p) const;

    void InvalidateArea(const TRect& rect);
    void Invalidate() override;
    void Update();
    TPoint ClientOrigin() const override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetVisible(bool value) override;

    void WndProc(TMessage& message) override;
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    // The wheel turns over the window that has the keyboard focus.
    TMouseWheelEvent OnMouseWheel;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

protected:
    // Describes the window to create; descendants fill in frame, caption and stacking.
    virtual TWindowParams CreateParams();
    virtual void CreateHandle();
    void DestroyHandle();

    virtual void PaintHandler(HDC dc, bool ownSurface);
    void PaintControls(HDC dc);
    virtual void EraseBackground(HDC dc);

    virtual void KeyDown(uint16_t& key, TShiftState shift);
    virtual void KeyUp(uint16_t& key, TShiftState shift);
    virtual void KeyPress(char& key);
    // True when the turn was handled.
    virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);

    // The window procedure: every message of the window comes here; an error that leaves
    // a handler goes to the application's error handler.
    LRESULT MainWndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void DefaultHandler(TMessage& message);
    virtual void WindowMoved(const TRect& bounds);
    void ParentColorChanged() override;
    void FontChanged() override;

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void ChangeZOrder(TControl* control, bool toFront);
    bool RouteMouse(TMessage& message);
    // Answers WM_QUERYNEWPALETTE: how many palette entries were mapped to the screen.
    LRESULT RealizeControlPalette();

    HWND FHandle = nullptr;
    std::vector<TControl*> FControls;  // not owned; bottom of the z-order first
    TControl* FMouseControl = nullptr; // child holding the mouse while a button is down
    bool FSyncingBounds = false;
};
