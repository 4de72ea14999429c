/*
 * Carries a form from its stored layout to a window on screen and on to its release.
 * InitializeForm reads the layout and runs OnCreate with FInitializing set, during which
 * SetVisible only records the wish; ShowWindowNow then places the window, runs OnShow and makes it
 * appear. Properties set before the window exists wait in their fields until CreateParams or
 * ShowWindowNow uses them. Closing goes through Close, which hides the form, releases it or ends
 * the application. Application must exist before a form is closed or released.
 */
#include "platform/ui/Form.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/Published.h"
#include "platform/core/Resources.h"
#include "platform/core/ScopeExit.h"
#include "platform/graphics/ColorProperty.h"
#include "platform/graphics/Font.h"
#include "platform/layout/LayoutReader.h"
#include "platform/ui/Application.h"

const TClassInfo& TForm::StaticClassInfo()
{
    static const TClassInfo info = [] {
        TClassInfo i("TForm", &TWinControl::StaticClassInfo(), [](TComponent* owner) { return new TForm(owner); });
        i.Add(SetProperty<TForm>("BorderIcons", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"},
                                 &TForm::BorderIcons, &TForm::SetBorderIcons, biSystemMenu | biMinimize | biMaximize));
        i.Add(EnumProperty<TForm, TFormBorderStyle>(
            "BorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"},
            &TForm::BorderStyle, &TForm::SetBorderStyle, bsSizeable));
        i.Add(StringProperty<TForm>("Caption", &TForm::Caption, &TForm::SetCaption));
        // ClientWidth and ClientHeight set the same values as Width and Height, which are stored
        // already, so they can be read from a layout but are not written.
        i.Add(IntProperty<TForm, int>("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth, std::nullopt, Stored::Never));
        i.Add(IntProperty<TForm, int>("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight, std::nullopt, Stored::Never));
        i.Add(ColorPropertyInfo(clBtnFace));
        i.Add(FontPropertyInfo());
        i.Add(EnumProperty<TForm, TFormStyle>("FormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"},
                                              &TForm::FormStyle, &TForm::SetFormStyle, fsNormal));
        i.Add(BoolProperty<TForm>("KeyPreview", &TForm::KeyPreview, &TForm::SetKeyPreview, false));
        i.Add(IntProperty<TForm, int>("PixelsPerInch", &TForm::PixelsPerInch, &TForm::SetPixelsPerInch, std::nullopt, Stored::Always));
        i.Add(EnumProperty<TForm, TPosition>(
            "Position", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                         "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"},
            &TForm::Position, &TForm::SetPosition, poDesigned));
        // A pointer to a virtual member calls the override, so a layout's Visible reaches
        // TForm::SetVisible and is only recorded while loading.
        i.Add(BoolProperty<TControl>("Visible", &TControl::Visible, &TControl::SetVisible, false));
        i.Add(EnumProperty<TForm, TWindowState>("WindowState", {"wsNormal", "wsMinimized", "wsMaximized"},
                                                &TForm::WindowState, &TForm::SetWindowState, wsNormal));
        i.Add(EventProperty<TControl, TNotifyEvent>("OnClick", &TControl::OnClick));
        i.Add(EventProperty<TForm, TCloseEvent>("OnClose", &TForm::OnClose));
        i.Add(EventProperty<TForm, TNotifyEvent>("OnCreate", &TForm::OnCreate));
        i.Add(EventProperty<TControl, TNotifyEvent>("OnDblClick", &TControl::OnDblClick));
        i.Add(EventProperty<TForm, TNotifyEvent>("OnDestroy", &TForm::OnDestroy));
        i.Add(EventProperty<TForm, TNotifyEvent>("OnHide", &TForm::OnHide));
        i.Add(EventProperty<TWinControl, TKeyEvent>("OnKeyDown", &TWinControl::OnKeyDown));
        i.Add(EventProperty<TWinControl, TKeyPressEvent>("OnKeyPress", &TWinControl::OnKeyPress));
        i.Add(EventProperty<TWinControl, TKeyEvent>("OnKeyUp", &TWinControl::OnKeyUp));
        i.Add(EventProperty<TControl, TMouseEvent>("OnMouseDown", &TControl::OnMouseDown));
        i.Add(EventProperty<TControl, TMouseMoveEvent>("OnMouseMove", &TControl::OnMouseMove));
        i.Add(EventProperty<TControl, TMouseEvent>("OnMouseUp", &TControl::OnMouseUp));
        i.Add(EventProperty<TWinControl, TMouseWheelEvent>("OnMouseWheel", &TWinControl::OnMouseWheel));
        i.Add(EventProperty<TForm, TNotifyEvent>("OnResize", &TForm::OnResize));
        i.Add(EventProperty<TForm, TNotifyEvent>("OnShow", &TForm::OnShow));
        return i;
    }();
    return info;
}
const TClassInfo& TForm::ClassInfo() const { return StaticClassInfo(); }

TForm::TForm(TComponent* owner) : TWinControl(owner)
{
    SetColor(clBtnFace);
    SetParentFont(false);  // a window has no parent to take its font from
    // Named with its class to set the flag alone. TForm::SetVisible would take the hiding path,
    // since a control starts out visible.
    TControl::SetVisible(false);
    SetBounds(0, 0, 320, 240);
}

TForm::~TForm()
{
    if (OnDestroy) {
        // An exception leaving a destructor would end the program, so it is handed to Application,
        // or dropped when there is none.
        try {
            OnDestroy(this);
        } catch (...) {
            if (Application) Application->HandleException(this);
        }
    }
    if (Application) Application->FormDestroyed(this);
}

void TForm::InitializeForm()
{
    {
        // Set for the inner block only. It must be down again before ShowWindowNow, or SetVisible
        // calls made in OnShow would be recorded without acting on the window, and OnResize would
        // stay silent.
        FInitializing = true;
        TScopeExit initialized([this] { FInitializing = false; });
        const std::string name = ClassName();
        if (FindResource(name)) ReadLayoutResource(this, name);
        DoCreate();
    }
    if (Visible() && !(HandleAllocated() && IsWindowVisible(Handle()))) ShowWindowNow();
}

void TForm::SetCaption(const std::string& value)
{
    if (value == FCaption) return;
    FCaption = value;
    // Without a window the text waits in FCaption until CreateParams picks it up.
    if (HandleAllocated()) SetWindowCaption(Handle(), value);
}

void TForm::SetBorderStyle(TFormBorderStyle value) { FBorderStyle = value; }

void TForm::SetFormStyle(TFormStyle value)
{
    if (value == FFormStyle) return;
    FFormStyle = value;
    if (HandleAllocated()) SetWindowTopmost(Handle(), value == fsStayOnTop);
}

void TForm::SetWindowState(TWindowState value)
{
    if (value == FWindowState) return;
    FWindowState = value;
    // A form not yet on screen only records the state; ShowWindowNow applies wsMaximized when it
    // is shown.
    if (HandleAllocated() && IsWindowVisible(Handle()) && value == wsMaximized) {
        const TSize screen = Backend().ScreenSize();
        SetBounds(0, 0, screen.cx, screen.cy);
    }
}

TWindowParams TForm::CreateParams()
{
    TWindowParams params = TWinControl::CreateParams();
    switch (FBorderStyle) {
    case bsNone: params.Frame = TWindowFrame::None; break;
    case bsSingle: params.Frame = TWindowFrame::Single; break;
    case bsSizeable: params.Frame = TWindowFrame::Sizeable; break;
    case bsDialog: params.Frame = TWindowFrame::Dialog; break;
    case bsToolWindow: params.Frame = TWindowFrame::Tool; break;
    case bsSizeToolWin: params.Frame = TWindowFrame::Sizeable; break;
    }
    params.Topmost = FFormStyle == fsStayOnTop;
    params.Caption = FCaption;
    return params;
}

void TForm::SetVisible(bool value)
{
    if (value == Visible()) return;
    if (IsLoading() || FInitializing) {
        // A layout only records the wish; the form appears at the end of its creation.
        TControl::SetVisible(value);
        return;
    }
    if (value) {
        // The flag goes up first because ShowWindowNow gives up after OnShow when Visible() is
        // false.
        TControl::SetVisible(true);
        ShowWindowNow();
    } else {
        TControl::SetVisible(false);
        if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
        if (OnHide) OnHide(this);
    }
}

TPoint TForm::CentredPosition() const
{
    const TSize screen = Backend().ScreenSize();
    // A 320 by 240 form on a 1024 by 768 screen goes to (352, 264). A form wider than the screen
    // gets a negative X, so it overhangs both sides equally.
    return Point((screen.cx - Width()) / 2, (screen.cy - Height()) / 2);
}

void TForm::ShowWindowNow()
{
    // Has to be read before Handle() is called below. Centring applies only to the first showing,
    // so a form hidden and shown again stays where it was.
    const bool first = !HandleAllocated();
    if (first && (FPosition == poScreenCenter || FPosition == poDesktopCenter || FPosition == poMainFormCenter)) {
        const TPoint p = CentredPosition();
        SetBounds(p.X, p.Y, Width(), Height());
    }
    Handle();
    DoShow();
    if (!Visible()) return;  // OnShow may have hidden or closed the form
    // Tested after OnShow, so a handler that sets wsMaximized still takes effect although the
    // window is not visible yet.
    if (FWindowState == wsMaximized) {
        const TSize screen = Backend().ScreenSize();
        SetBounds(0, 0, screen.cx, screen.cy);
    }
    ShowWindow(Handle(), SW_SHOW);
    SetFocus(Handle());
    FShown = true;
}

void TForm::DoCreate()
{
    if (!OnCreate) return;
    try {
        OnCreate(this);
    } catch (...) {
        Application->HandleException(this);
    }
}

void TForm::DoShow()
{
    if (!OnShow) return;
    try {
        OnShow(this);
    } catch (...) {
        Application->HandleException(this);
    }
}

void TForm::DoClose(TCloseAction& action)
{
    // Errors are not caught here, unlike in DoCreate and DoShow: one that leaves OnClose also
    // leaves Close, and the form stays as it was.
    if (OnClose) OnClose(this, action);
}

void TForm::Resize()
{
    // Held back until there is a window and creation is over, so bounds set by the layout or in
    // OnCreate do not fire the event.
    if (OnResize && HandleAllocated() && !FInitializing && !IsLoading()) OnResize(this);
}

void TForm::Close()
{
    const bool isMain = Application->MainForm() == this;
    TCloseAction action = isMain ? caFree : caHide;
    DoClose(action);
    // The handler may have changed action through the reference; caNone cancels the close. For the
    // main form any other value ends the application.
    if (action == caNone) return;
    if (isMain) {
        Application->Terminate();
        Hide();
    } else if (action == caHide) {
        Hide();
    } else if (action == caFree) {
        Release();
    }
}

void TForm::Release()
{
    // Repeated calls post a single message. It comes back through WndProc after those queued
    // before it, and the form lives on until then.
    if (FReleasing) return;
    FReleasing = true;
    PostMessage(Handle(), CM_RELEASE, 0, 0);
}

void TForm::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root)
{
    TWinControl::GetChildren(proc, root);
    // Parts without a place on the form (timers, lists, readers) follow the controls.
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        // A component that has a parent is left to that parent, so it is not passed twice. A
        // control without a parent yet is passed here.
        if (!c->HasParent() || !c->GetParentComponent()) proc(c);
    }
}

void TForm::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_CLOSE:
        Close();
        return;
    case CM_RELEASE:
        // The form is still inside its own message handling, so deleting it here would destroy the
        // object whose method is running.
        Application->ReleaseLater(this);
        return;
    default:
        TWinControl::WndProc(message);
    }
}
