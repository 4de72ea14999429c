#include "shell/SaverForm.h"

#include "archive/ZLBArchive.h"
#include "gif/GIFImage.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Published.h"
#include "platform/ui/FileListBox.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

TSaverForm* SaverForm = nullptr;
int32_t SavedMouseX = 0;
int32_t SavedMouseY = 0;
int32_t SlideIndex = 0;

namespace {
bool ShowEnded = false;
}

void ResetSaverModule()
{
    SaverForm = nullptr;
    SavedMouseX = 0;
    SavedMouseY = 0;
    SlideIndex = 0;
    ShowEnded = false;
}

const TClassInfo& TSaverForm::StaticClassInfo()
{
    static const TClassInfo info = [] {
        TClassInfo i("TSaverForm", &TForm::StaticClassInfo());
        i.AddField(Field("LOGO", &TSaverForm::LOGO));
        i.AddField(Field("Timer", &TSaverForm::Timer));
        i.AddField(Field("ImageJPG", &TSaverForm::ImageJPG));
        i.AddField(Field("ImageGIF", &TSaverForm::ImageGIF));
        i.AddField(Field("ZIP", &TSaverForm::ZIP));
        i.AddField(Field("Filelist", &TSaverForm::Filelist));
        i.AddField(Field("files", &TSaverForm::files));
        i.AddMethod(Method<TNotifyEvent>("FormResize", &TSaverForm::FormResize));
        i.AddMethod(Method<TMouseMoveEvent>("FormMouseMove", &TSaverForm::FormMouseMove));
        i.AddMethod(Method<TMouseEvent>("FormMouseDown", &TSaverForm::FormMouseDown));
        i.AddMethod(Method<TNotifyEvent>("FormClick", &TSaverForm::FormClick));
        i.AddMethod(Method<TNotifyEvent>("FormDblClick", &TSaverForm::FormDblClick));
        i.AddMethod(Method<TKeyEvent>("FormKeyDown", &TSaverForm::FormKeyDown));
        i.AddMethod(Method<TKeyPressEvent>("FormKeyPress", &TSaverForm::FormKeyPress));
        i.AddMethod(Method<TNotifyEvent>("TimerTimer", &TSaverForm::TimerTimer));
        i.AddMethod(Method<TNotifyEvent>("FormShow", &TSaverForm::FormShow));
        i.AddMethod(Method<TMouseEvent>("ImageGIFMouseDown", &TSaverForm::ImageGIFMouseDown));
        i.AddMethod(Method<TMouseEvent>("ImageJPGMouseDown", &TSaverForm::ImageJPGMouseDown));
        i.AddMethod(Method<TNotifyEvent>("FormCreate", &TSaverForm::FormCreate));
        return i;
    }();
    return info;
}
const TClassInfo& TSaverForm::ClassInfo() const { return StaticClassInfo(); }

TSaverForm::TSaverForm(TComponent* owner) : TForm(owner) {}

void TSaverForm::Notification(TComponent* component, bool removing)
{
    TForm::Notification(component, removing);
    if (!removing) return;
    // A handler that runs after EndShow released the parts must find none, not a dead one.
    auto forget = [component](auto*& field) {
        if (static_cast<TComponent*>(field) == component) field = nullptr;
    };
    forget(LOGO);
    forget(Timer);
    forget(ImageJPG);
    forget(ImageGIF);
    forget(ZIP);
    forget(Filelist);
    forget(files);
}

void TSaverForm::FormShow(TObject*)
{
    SavedMouseX = 0;
    SavedMouseY = 0;
    SetTop(0);
    SetLeft(0);
    SetWidth(GetSystemMetrics(SM_CXSCREEN));
    SetHeight(GetSystemMetrics(SM_CYSCREEN));
    ShowCursor(false);
    ShowFirstSlide();
}

void TSaverForm::FormMouseMove(TObject*, TShiftState, int X, int Y)
{
    if (SavedMouseX == 0 && SavedMouseY == 0) {
        SavedMouseX = X;
        SavedMouseY = Y;
    } else if (X == SavedMouseX && Y == SavedMouseY) {
        SavedMouseX = 0;
        SavedMouseY = 0;
    } else {
        EndShow();
    }
}

void TSaverForm::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int) { EndShow(); }
void TSaverForm::FormClick(TObject*) { EndShow(); }
void TSaverForm::FormDblClick(TObject*) { EndShow(); }
void TSaverForm::FormKeyDown(TObject*, uint16_t&, TShiftState) { EndShow(); }
void TSaverForm::FormKeyPress(TObject*, char&) { EndShow(); }

void EndShow()
{
    if (ShowEnded || !SaverForm) return;
    ShowEnded = true;
    ShowCursor(true);
    SaverForm->DestroyComponents();
    SaverForm->Close();
}
