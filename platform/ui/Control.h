#pragma once
// TControl: anything with bounds inside a parent window, that can be painted and receives
// mouse input. Messages reach a control through WndProc, which dispatches them to the
// handlers below; Perform sends one now.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/ClassInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Gdi.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Messages.h"

class TWinControl;
class TFont;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
    void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
    void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
    void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    virtual TRect ClientRect() const { return Rect(0, 0, FWidth, FHeight); }
    // The client area's top-left corner in screen coordinates.
    virtual TPoint ClientOrigin() const;

    // The platform's visibility: whether the control is painted and gets mouse input.
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so is every parent up to a shown window.
    bool Showing() const;

    uint32_t ControlStyle() const { return FControlStyle; }
    void SetControlStyle(uint32_t style) { FControlStyle = style; }

    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    TFont* Font() const { return FFont.get(); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);

    // The palette the control's picture needs realized on a palette screen; null for none.
    virtual HPALETTE GetPalette() const { return nullptr; }

    // Marks the control's bounds for repainting by its parent.
    virtual void Invalidate();
    // Paints the control now (its area of the parent).
    virtual void Repaint();
    void Update();

    LRESULT Perform(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void WndProc(TMessage& message);

    void BringToFront();
    void SendToBack();

    bool InUse() const override { return FDispatchDepth > 0; }
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* value) override;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();
    // The published Color and Font of a control: stored only while the control does not
    // take them from its parent.
    static TPropInfo ColorPropertyInfo(TColor def);
    static TPropInfo FontPropertyInfo();
    // Publishes OnClick, OnDblClick, OnMouseDown, OnMouseMove and OnMouseUp.
    static void PublishMouseEvents(TClassInfo& info);

protected:
    // Hooks for descendants; each default fires the matching event when assigned.
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    // Called after the bounds changed.
    virtual void Resize() {}
    // The parent's colour or font changed and this control follows it.
    virtual void ParentColorChanged();
    virtual void FontChanged();

    void HandleMouseMessage(TMessage& message);

    uint32_t FControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks;

private:
    friend class TWinControl;

    TWinControl* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    bool FVisible = true;
    TColor FColor = clWindow;
    bool FParentColor = false;
    bool FParentFont = true;
    std::unique_ptr<TFont> FFont;
    int FDispatchDepth = 0;
    bool FClicked = false;
};

TShiftState KeysToShiftState(WPARAM keys);
TShiftState KeyboardShiftState();
