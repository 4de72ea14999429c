#pragma once
// A top-level window built from a stored layout.
//
// Life of a form: the object is made (NewForm or Application->CreateForm), then its layout
// is read and its parts made, then OnCreate runs, then, when the layout made it visible,
// it is shown: placed (centred when asked), OnShow runs, the window state applies
// (maximised covers the screen) and the window appears. Errors that leave OnCreate or
// OnShow go to the application's error handler and the form goes on. Closing the main form
// ends the application's message loop; the form is destroyed after the event being
// handled has returned.
#include <string>

#include "platform/ui/WinControl.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
                 poMainFormCenter, poOwnerFormCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

// Border icons as set bits.
constexpr uint32_t biSystemMenu = 1u << 0;
constexpr uint32_t biMinimize = 1u << 1;
constexpr uint32_t biMaximize = 1u << 2;
constexpr uint32_t biHelp = 1u << 3;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Reads the form's stored layout (the embedded resource named after its class, when
    // there is one), runs OnCreate and shows the form when the layout made it visible.
    void InitializeForm();

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle value);
    uint32_t BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(uint32_t value) { FBorderIcons = value; }
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle value);
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition value) { FPosition = value; }
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientWidth(int value) { SetWidth(value); }
    void SetClientHeight(int value) { SetHeight(value); }
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value) { FPixelsPerInch = value; }
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool value) { FKeyPreview = value; }
    bool FormVisible() const { return Visible(); }

    void SetVisible(bool value) override;
    void Close();
    // Destroys the form once the messages already queued have been handled.
    void Release();

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnResize;
    TNotifyEvent OnDestroy;
    TCloseEvent OnClose;

    void WndProc(TMessage& message) override;
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    bool HasParent() const override { return false; }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

protected:
    TWindowParams CreateParams() override;
    void Resize() override;
    virtual void DoCreate();
    virtual void DoShow();
    virtual void DoClose(TCloseAction& action);

private:
    void ShowWindowNow();
    TPoint CentredPosition() const;

    std::string FCaption;
    TFormBorderStyle FBorderStyle = bsSizeable;
    uint32_t FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    TFormStyle FFormStyle = fsNormal;
    TWindowState FWindowState = wsNormal;
    TPosition FPosition = poDesigned;
    int FPixelsPerInch = 96;
    bool FKeyPreview = false;
    bool FShown = false;
    bool FInitializing = false;  // reading the layout and running OnCreate
    bool FReleasing = false;
};

// Makes a form of class T owned by owner and runs its creation (InitializeForm).
template <class T>
T* NewForm(TComponent* owner)
{
    T* form = new T(owner);
    form->InitializeForm();
    return form;
}
